/*
 * Loads, checks and evaluates a tree of volume groups. Both the built-in list and a list read from
 * JSON pass through Validate before the constructor exposes their parameters, so later lookups can
 * count on unique names, existing parents and a single root. Each parameter keeps its default
 * apart from an optional set value, which lets that value be cleared or carried to another mixer.
 * GroupVolumeDb reads the parameters at the time of the call and sums them up to the root.
 */
#include "audio/AudioMixer.h"

#include <charconv>
#include <set>
#include <stdexcept>

#include "core/AssetDatabase.h"

namespace busline {
namespace {

struct MixerFile {
    std::vector<AudioMixer::Group> groups;
    static void Describe(RecordBuilder<MixerFile>& r) { r.Field("groups", &MixerFile::groups); }
};

// to_chars writes the shortest text that reads back as the same float, whatever the locale, so -80
// appears as "-80" in a message.
std::string Db(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string At(std::size_t index, const std::string& field) { return "groups/" + std::to_string(index) + "/" + field; }

// Whether following the parents from `start` ends at a group without one;
// the parents are known to exist.
bool ReachesRoot(const std::vector<AudioMixer::Group>& groups, std::size_t start) {
    std::size_t at = start;
    // A path without a loop visits each group at most once, so a walk still going after this many
    // steps is in a loop.
    for (std::size_t steps = 0; steps <= groups.size(); ++steps) {
        if (groups[at].parent.empty()) return true;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            if (groups[k].name == groups[at].parent) {
                at = k;
                break;
            }
        }
    }
    return false;
}

}  // namespace

void AudioMixer::Group::Describe(RecordBuilder<Group>& r) {
    r.Field("name", &Group::name).Field("parent", &Group::parent).Field("volumeParameter", &Group::volumeParameter).Field("volume", &Group::volume);
}

AudioMixer::AudioMixer()
    : AudioMixer("builtin", {{"Master", "", "MasterVolume"}, {"Music", "Master", "MusicVolume"}, {"Effects", "Master", "EffectsVolume"}}) {}

AudioMixer::AudioMixer(std::string name, std::vector<Group> groups) : name_(std::move(name)), groups_(std::move(groups)) {
    if (const std::string fault = Validate(groups_); !fault.empty()) throw std::invalid_argument("mixer \"" + name_ + "\": " + fault);
    for (const auto& g : groups_) {
        if (!g.volumeParameter.empty()) ExposeParameter(g.volumeParameter, g.volume);
    }
}

std::string AudioMixer::Validate(const std::vector<Group>& groups) {
    if (groups.empty()) return "groups: a mixer needs at least one group";
    std::set<std::string> names;
    std::set<std::string> parameters;
    int roots = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (g.name.empty()) return At(i, "name") + ": a group needs a name";
        if (!names.insert(g.name).second) return At(i, "name") + ": a second group named \"" + g.name + "\"";
        if (!g.volumeParameter.empty() && !parameters.insert(g.volumeParameter).second) {
            return At(i, "volumeParameter") + ": \"" + g.volumeParameter + "\" is exposed by another group too";
        }
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!(g.volume >= kSilentDb && g.volume <= kMaxDb)) {
            return At(i, "volume") + ": " + Db(g.volume) + " dB is outside " + Db(kSilentDb) + ".." + Db(kMaxDb) + " dB";
        }
        roots += g.parent.empty() ? 1 : 0;
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!groups[i].parent.empty() && !names.contains(groups[i].parent)) return At(i, "parent") + ": no group named \"" + groups[i].parent + "\"";
    }
    // Runs after the check for missing parents, because ReachesRoot would stay on the same group
    // if a parent's name matched nothing.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!ReachesRoot(groups, i)) return At(i, "parent") + ": the parents of \"" + groups[i].name + "\" form a loop";
    }
    // Since every group reached a root above, there is at least one by now; this refuses two or
    // more separate trees.
    if (roots != 1) return "groups: exactly one group must have no parent (found " + std::to_string(roots) + ")";
    return {};
}

std::shared_ptr<const AudioMixer> AudioMixer::LoadAsset(AssetDatabase& assets, const std::string& name) {
    return assets.Cached<AudioMixer>(name, [&]() -> std::shared_ptr<const AudioMixer> {
        const std::string relative = AssetPath(name);
        const std::string path = assets.Resolve(relative).string();
        if (!assets.Exists(relative)) throw LoadError("no mixer \"" + name + "\": " + path + " does not exist");
        MixerFile file;
        DataFileContext ctx(path, &assets);
        RecordType<MixerFile>::Get().Load(file, assets.Document(relative), ctx);
        // Checked here as well as in the constructor so that a bad file raises LoadError with its
        // path; the slash makes the fault read like "/groups/1/volume: ...".
        if (const std::string fault = Validate(file.groups); !fault.empty()) throw LoadError(path + ": /" + fault);
        return std::make_shared<const AudioMixer>(name, std::move(file.groups));
    });
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    // The value is stored as given, without the range check that Validate applies to authored
    // volumes.
    it->second.value = value;
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& parameter) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return std::nullopt;
    return it->second.value.value_or(it->second.defaultValue);
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
    const auto found = GetFloat(parameter);
    if (found) value = *found;
    return found.has_value();
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) return false;
    it->second.value.reset();
    return true;
}

// Adds the parameter or changes the default of an existing one; a value already set stays in
// force.
void AudioMixer::ExposeParameter(const std::string& parameter, float defaultValue) { parameters_[parameter].defaultValue = defaultValue; }

void AudioMixer::CopySetValuesFrom(const AudioMixer& other) {
    for (const auto& [parameter, p] : other.parameters_) {
        auto it = parameters_.find(parameter);
        // A parameter left at its default in `other` is skipped, so this mixer's own default or
        // set value stands.
        if (it != parameters_.end() && p.value) it->second.value = p.value;
    }
}

const AudioMixer::Group* AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& g : groups_) {
        if (g.name == name) return &g;
    }
    return nullptr;
}

const AudioMixer::Group* AudioMixer::Root() const {
    for (const auto& g : groups_) {
        if (g.parent.empty()) return &g;
    }
    return nullptr;
}

float AudioMixer::GroupVolumeDb(const std::string& group) const {
    const Group* g = FindGroup(group);
    if (!g) g = Root();
    float db = 0.0f;
    // The constructor refused cycles; the bound is a second guard.
    for (std::size_t depth = 0; g && depth < groups_.size(); ++depth) {
        // An exposed parameter replaces the group's own volume: Music at -3 under a Master set to
        // -10 gives -13 dB.
        db += g->volumeParameter.empty() ? g->volume : GetFloat(g->volumeParameter).value_or(g->volume);
        g = g->parent.empty() ? nullptr : FindGroup(g->parent);
    }
    return db;
}

}  // namespace busline
