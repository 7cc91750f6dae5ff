/*
 * Turns XML text into plain settings records, or into one fault message and no value. Parse and
 * ParseBrand both run CheckText first and then build an ElementIndex; the readers pick elements
 * from it and pass raw strings through small converters such as WholeNumber, Decimal and Address.
 * A converter that rejects its input throws Fault, which unwinds to the public parser and becomes
 * its error text. The index and the readers hold pugixml node handles, so the document object has
 * to stay alive until reading is done.
 */
#include "ads/AdSettingsDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>

#include "net/Download.h"

namespace busline {
namespace {

// The first fault found; caught at the top, so nothing is half-read.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Seconds are capped at one day. The identifier and name limits count bytes, not characters.
constexpr float kMaxSeconds = 86400.0f;
constexpr int kMaxWeight = 1000000;
constexpr int kMaxCount = 1000000;
constexpr std::size_t kMaxIdentifier = 256;
constexpr std::size_t kMaxName = 64;

std::string Trimmed(std::string_view s) {
    // Takes unsigned char because isspace is undefined for negative values, which UTF-8 bytes
    // would be where char is signed.
    const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Only the text side is upper-cased, so the needle has to be given in capitals; a lower-case
// letter in it would never match.
bool ContainsNoCase(const std::string& text, std::string_view needle) {
    auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    return it != text.end();
}

// The trimmed text has to be used up entirely: " 12 " gives 12, while "12px", "1.5" and "+3"
// fault. A number too large for int faults through ec before the range test is reached.
int WholeNumber(const std::string& raw, const std::string& what, int max) {
    const std::string s = Trimmed(raw);
    int value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw Fault(what + " is not a whole number");
    if (value < 0 || value > max) throw Fault(what + " is out of range (0 to " + std::to_string(max) + ")");
    return value;
}

float Decimal(const std::string& raw, const std::string& what, float max) {
    const std::string s = Trimmed(raw);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also accepts "inf" and "nan". Without the isfinite test a NaN would pass the
    // range check below, since both of its comparisons are false.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) {
        throw Fault(what + " is not a decimal number");
    }
    if (value < 0.0f || value > max) throw Fault(what + " is out of range");
    return value;
}

// Passes the text through unchanged when it fits, so the check can wrap a value inside an
// expression.
std::string Bounded(std::string text, const std::string& what, std::size_t max) {
    if (text.size() > max) throw Fault(what + " is longer than " + std::to_string(max) + " bytes");
    return text;
}

// An address the game may open or fetch: https or nothing.
std::string Address(const std::string& raw, const std::string& what, bool required) {
    std::string s = Trimmed(raw);
    // An optional address may be left blank and then reads as an empty string; a blank required
    // one goes on to the https check.
    if (s.empty() && !required) return s;
    if (!IsHttpsAddress(s)) throw Fault(what + " is not an https address");
    return Bounded(std::move(s), what, 2048);
}

std::string Name(const std::string& raw, const std::string& what) {
    std::string s = Bounded(Trimmed(raw), what, kMaxName);
    // The test runs on parsed text because a numeric character reference can produce a control
    // character that the raw text did not contain. Bytes of 0x80 and above pass, so UTF-8 names
    // are allowed.
    if (std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) throw Fault(what + " holds control characters");
    return s;
}

// The inner text of an element that must hold text only.
std::string InnerText(pugi::xml_node node, const std::string& what) {
    // Looks at direct children only, which is enough to find mixed content. A null node has no
    // children and gives an empty string, so callers can pass the result of child() without
    // testing it.
    if (node.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; })) throw Fault(what + " holds elements, not text");
    return node.child_value();
}

std::string Where(pugi::xml_node node) { return "<" + std::string(node.name()) + ">"; }

// Every element by name, in document order, after checking depth and count.
class ElementIndex {
public:
    // Walks the tree with its own stack instead of recursion, so deep nesting reaches the depth
    // fault without using up the call stack. Siblings are pushed last to first, so the first one
    // is popped next and the lists come out in document order.
    explicit ElementIndex(const pugi::xml_document& doc) {
        struct Item {
            pugi::xml_node node;
            int depth;
        };
        std::vector<Item> stack;
        for (pugi::xml_node n = doc.last_child(); n; n = n.previous_sibling()) stack.push_back({n, 1});
        int count = 0;
        while (!stack.empty()) {
            const Item item = stack.back();
            stack.pop_back();
            // Text and other non-element nodes are dropped here, before they can count towards the
            // limits.
            if (item.node.type() != pugi::node_element) continue;
            if (item.depth > AdSettingsDocument::kMaxDepth) throw Fault("elements nest deeper than " + std::to_string(AdSettingsDocument::kMaxDepth));
            // Counts before comparing: element number kMaxElements still passes and the next one
            // faults.
            if (++count > AdSettingsDocument::kMaxElements) throw Fault("more than " + std::to_string(AdSettingsDocument::kMaxElements) + " elements");
            byName_[item.node.name()].push_back(item.node);
            for (pugi::xml_node c = item.node.last_child(); c; c = c.previous_sibling()) stack.push_back({c, item.depth + 1});
        }
    }
    // Names match exactly, including case. The shared empty list lets an unknown name return a
    // reference too.
    const std::vector<pugi::xml_node>& All(const std::string& name) const {
        static const std::vector<pugi::xml_node> none;
        auto it = byName_.find(name);
        return it == byName_.end() ? none : it->second;
    }
    // A missing element gives a null node, which tests false and whose attributes read as empty
    // text.
    pugi::xml_node First(const std::string& name) const {
        const auto& all = All(name);
        return all.empty() ? pugi::xml_node() : all.front();
    }

private:
    std::map<std::string, std::vector<pugi::xml_node>> byName_;
};

// The cheap size test comes first and the parser runs last, so it only sees bounded, valid UTF-8.
// The caller owns the document that is filled.
void CheckText(const std::string& text, pugi::xml_document& doc) {
    if (text.size() > AdSettingsDocument::kMaxBytes) throw Fault("larger than " + std::to_string(AdSettingsDocument::kMaxBytes) + " bytes");
    if (!IsValidUtf8(text)) throw Fault("not valid UTF-8 text");
    // Entities are never expanded; a document that declares any is refused.
    if (ContainsNoCase(text, "<!DOCTYPE") || ContainsNoCase(text, "<!ENTITY")) throw Fault("declares a document type");
    // The encoding is fixed to UTF-8 so that pugixml does not guess another one than the text was
    // just checked for.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) throw Fault(std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " + parsed.description());
    if (!doc.document_element()) throw Fault("no root element");
}

AdvertisementEvent ReadEvent(pugi::xml_node node) {
    AdvertisementEvent event;
    event.RawName = Name(node.attribute("Name").value(), "the Name of an <Advertisement>");
    // The raw name is kept beside the looked-up type and also serves to identify the event in
    // later fault messages.
    event.DefinedName = GetAdEventType(event.RawName);
    const std::string what = "<Advertisement Name=\"" + event.RawName + "\">";
    // Without a SkipCount element the event keeps its default; an element that is present but
    // blank faults in WholeNumber.
    if (pugi::xml_node skip = node.child("SkipCount")) event.SkipCount = WholeNumber(InnerText(skip, what + " SkipCount"), what + " SkipCount", kMaxCount);
    for (pugi::xml_node entry : node.children("AdvertisementType")) {
        if (event.Advertisements.size() >= 32) throw Fault(what + " lists more than 32 networks");
        AdvertisementInfo info;
        info.RawType = Name(entry.attribute("Name").value(), what + " network name");
        info.Type = GetAdType(info.RawType);
        // Percentages are bounded one by one and their sum is not checked, so they need not add up
        // to 100.
        if (pugi::xml_node p = entry.child("Percentage")) {
            info.Percentage = WholeNumber(InnerText(p, what + " Percentage"), what + " Percentage of " + info.RawType, kMaxWeight);
        }
        event.Advertisements.push_back(std::move(info));
    }
    // Called after the loop, once the list and its percentages are complete.
    event.RefreshAdvertisementRandomRangeLimits();
    return event;
}

void ReadIcons(pugi::xml_node block, AdSettings& s) {
    s.hasIconBlock = true;
    // A DelayPerAd without a Value faults, because Decimal refuses empty text.
    if (pugi::xml_node delay = block.child("DelayPerAd")) s.DelayPerIconAd = Decimal(delay.attribute("Value").value(), "DelayPerAd", kMaxSeconds);
    if (pugi::xml_node icons = block.child("Icons")) {
        std::vector<IconAd> list;
        // Entries may have any element name; what counts is that each holds both an Icon and a
        // PlayStoreURL.
        for (pugi::xml_node entry : icons.children()) {
            if (entry.type() != pugi::node_element) continue;
            if (list.size() >= 64) throw Fault("more than 64 icons");
            pugi::xml_node icon = entry.child("Icon"), store = entry.child("PlayStoreURL");
            if (!icon || !store) throw Fault("an icon " + Where(entry) + " lacks its Icon or PlayStoreURL");
            list.push_back({Address(icon.attribute("Value").value(), "an Icon address", true),
                            Address(store.attribute("Value").value(), "a PlayStoreURL", true)});
        }
        // An Icons element without entries still sets the optional, to an empty list, which
        // differs from having no Icons element at all.
        s.Icons = std::move(list);
    }
}

// Elements named `name` below `root`, in document order (depth is bounded already).
std::vector<pugi::xml_node> Descendants(pugi::xml_node root, std::string_view name) {
    std::vector<pugi::xml_node> found, stack;
    for (pugi::xml_node c = root.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    while (!stack.empty()) {
        pugi::xml_node n = stack.back();
        stack.pop_back();
        if (n.type() != pugi::node_element) continue;
        if (name == n.name()) found.push_back(n);
        for (pugi::xml_node c = n.last_child(); c; c = c.previous_sibling()) stack.push_back(c);
    }
    return found;
}

// The identifier entries under one network's element.
void ReadIdentifiers(pugi::xml_node network, AdIdentifiers& ids) {
    // Used only to pick rows from the table, so a network or key that is not listed is ignored
    // without a fault.
    const std::string net = network.attribute("Name").value();
    struct Key {
        const char* network;
        const char* key;
        std::optional<std::string> AdIdentifiers::*field;  // null: read, not applied
    };
    // Both names have to match a row. Rows with a null field still have their values checked, so a
    // malformed one refuses the document even though it is not stored.
    static const Key kKeys[] = {
        {"VireoAd", "VireoAds", &AdIdentifiers::VireoGameId},
        {"Chartboost", "AppID", nullptr},
        {"Chartboost", "AppSignature", nullptr},
        {"Admob", "AdmobAdUnitBannerID", &AdIdentifiers::AdmobBannerUnit},
        {"Admob", "AdmobAdUnitInterstetialID", &AdIdentifiers::AdmobInterstitialUnit},
        {"Admob", "AdmobAppID", nullptr},
        {"AdColony", "AdColonyAppID", &AdIdentifiers::AdColonyAppId},
        {"AdColony", "AdColonyAppZoneID", &AdIdentifiers::AdColonyZoneId},
        {"Vungle", "VungleAppIDs", &AdIdentifiers::VungleAppId},
        {"Vungle", "VunglePlacementReferenceID", &AdIdentifiers::VunglePlacementId},
        {"Flurry", "FlurryAPI", &AdIdentifiers::AnalyticsKey},
    };
    for (pugi::xml_node entry : Descendants(network, "AdvertisementIDName")) {
        const std::string key = entry.attribute("Name").value();
        for (const Key& k : kKeys) {
            if (net != k.network || key != k.key) continue;
            // The value is a secret: faults name the key, never the value.
            std::string value = Trimmed(InnerText(entry.child("Value"), "identifier " + key));
            Bounded(value, "identifier " + key, kMaxIdentifier);
            if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; })) {
                throw Fault("identifier " + key + " holds control characters");
            }
            // A blank value leaves the identifier unset or as an earlier entry left it; among
            // several non-blank entries for one key, the last one wins.
            if (k.field && !value.empty()) ids.*(k.field) = std::move(value);
        }
    }
}

void ReadDialogues(const ElementIndex& index, AdSettings& s) {
    // With several update elements the last one that has a LiveVersion wins. The flag is set
    // before that test, so it also records an element that carries no version.
    for (pugi::xml_node d : index.All("UpdateVersionDialogue")) {
        s.hasUpdateDialogue = true;
        pugi::xml_node live = d.child("LiveVersion");
        if (!live) continue;
        UpdateNoticeValues v;
        if (pugi::xml_node skip = d.child("SkipCount")) v.SkipCount = WholeNumber(InnerText(skip, "update SkipCount"), "update SkipCount", kMaxCount);
        v.Text = Bounded(InnerText(d.child("Text"), "update Text"), "update Text", AdSettingsDocument::kMaxText);
        // LiveVersion holds its number in a Value attribute, whereas InformationVersion below
        // holds it as element text.
        v.Version = Decimal(live.attribute("Value").value(), "LiveVersion", 1e6f);
        s.Update = std::move(v);
    }
    for (pugi::xml_node d : index.All("InformationDialogue")) {
        InformationNoticeValues v;
        v.Text = Bounded(InnerText(d.child("Text"), "information Text"), "information Text", AdSettingsDocument::kMaxText);
        v.Heading = Bounded(InnerText(d.child("Heading"), "information Heading"), "information Heading", AdSettingsDocument::kMaxText);
        // The version is mandatory here: a missing element reads as empty text, which Decimal
        // refuses. Text and Heading may be missing and then stay empty.
        v.Version = Decimal(InnerText(d.child("InformationVersion"), "InformationVersion"), "InformationVersion", 1e6f);
        s.Information = std::move(v);
    }
    for (pugi::xml_node d : index.All("PrivacyDialogue")) {
        PrivacyNoticeValues v;
        v.Text = Bounded(InnerText(d.child("Text"), "privacy Text"), "privacy Text", AdSettingsDocument::kMaxText);
        // The link may be blank, but one that is given has to be https.
        v.URL = Address(InnerText(d.child("PrivacyURL"), "PrivacyURL"), "PrivacyURL", false);
        s.Privacy = std::move(v);
    }
}

AdSettings Read(const std::string& text) {
    // Declared before the index so that it is destroyed after it; the index holds handles into
    // this document.
    pugi::xml_document doc;
    CheckText(text, doc);
    const ElementIndex index(doc);
    AdSettings s;
    if (pugi::xml_node brand = index.First("ApplicationBrandName")) {
        s.ApplicationBrandName = Name(brand.attribute("Value").value(), "ApplicationBrandName");
    }
    if (pugi::xml_node delay = index.First("AdShowDelay")) {
        const std::string value = Trimmed(delay.attribute("Value").value());
        // A blank delay counts as absent here, unlike DelayPerAd, where it is a fault.
        if (!value.empty()) s.AdShowDelay = Decimal(value, "AdShowDelay", kMaxSeconds);
    }
    if (pugi::xml_node icons = index.First("AdvertisementIcons")) ReadIcons(icons, s);
    // Finds events at any depth, whatever their parent element is called.
    for (pugi::xml_node e : index.All("Advertisement")) {
        if (s.AdEvents.size() >= 64) throw Fault("more than 64 events");
        s.AdEvents.push_back(ReadEvent(e));
    }
    // Several FailureStack elements are joined into one order in document order, and the limit of
    // 64 applies to the joined list.
    for (pugi::xml_node stack : index.All("FailureStack")) {
        for (pugi::xml_node entry : stack.children()) {
            if (entry.type() != pugi::node_element) continue;
            if (s.FailureStack.size() >= 64) throw Fault("a failure order longer than 64");
            // Other elements in the block are passed over.
            if (std::string_view(entry.name()) == "AdvertisementType") {
                s.FailureStack.push_back(GetAdType(Name(entry.attribute("Name").value(), "a failure order name")));
            }
        }
    }
    for (pugi::xml_node ids : index.All("AdvertisementIDs")) {
        // Set by the block alone, even when it yields no identifier.
        s.hasIdentifiers = true;
        for (pugi::xml_node network : ids.children("AdvertisementID")) ReadIdentifiers(network, s.Identifiers);
    }
    ReadDialogues(index, s);
    return s;
}

}  // namespace

// Decodes each sequence and then checks the code point. The bytes E2 82 AC give 0x02, then 0x82,
// then 0x20AC, which needs three bytes and passes. Empty text is valid.
bool IsValidUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        int extra = 0;
        std::uint32_t cp = 0;
        if (c == 0) return false;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // The lead byte's high bits give the number of continuation bytes, and its remaining low
        // bits start the code point. A stray continuation byte fits no branch and is refused.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // The sequence needs extra + 1 bytes; this keeps the loop below from reading past the end
        // when the text is cut off mid-character.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // The smallest code point that needs each length, indexed by extra. It refuses overlong
        // forms: C0 80 decodes to 0, which is below 0x80. The same test refuses surrogates and
        // values above 0x10FFFF.
        static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

Parsed<AdSettings> AdSettingsDocument::Parse(const std::string& text) {
    try {
        return {Read(text), {}};
    } catch (const Fault& f) {
        return {std::nullopt, f.what()};
    }
}

Parsed<ApplicationBrand> AdSettingsDocument::ParseBrand(const std::string& text, const std::string& brand) {
    try {
        pugi::xml_document doc;
        CheckText(text, doc);
        const ElementIndex index(doc);
        pugi::xml_node chosen;
        if (pugi::xml_node brands = index.First("Brands")) {
            for (pugi::xml_node b : brands.children("Brand")) {
                if (b.attribute("Name").value() == brand) chosen = b;  // the last match wins
            }
        }
        // A missing Brands element and an unknown brand end here alike, with neither value nor
        // error, so callers have to test both to tell this from a fault.
        if (!chosen) return {std::nullopt, {}};
        // Looks at any depth below the chosen brand and takes the first element of that name. A
        // missing element gives an empty string, which the optional addresses accept.
        const auto value = [&](const char* name) {
            pugi::xml_node n = chosen.find_node([name](pugi::xml_node x) { return std::string_view(x.name()) == name; });
            return std::string(n.attribute("Value").value());
        };
        ApplicationBrand b;
        b.BrandName = brand;
        b.MoreAppURL_Android = Address(value("MoreAppURL_Android"), "MoreAppURL_Android", false);
        b.MoreAppsURL_iOS = Address(value("MoreAppsURL_iOS"), "MoreAppsURL_iOS", false);
        b.FB_URL = Address(value("FB_URL"), "FB_URL", false);
        b.Twitter_URL = Address(value("Twitter_URL"), "Twitter_URL", false);
        b.GPlus_URL = Address(value("GPlus_URL"), "GPlus_URL", false);
        b.AppLovinAppID = Bounded(Trimmed(value("AppLovinAppID")), "AppLovinAppID", kMaxIdentifier);
        return {std::move(b), {}};
    } catch (const Fault& f) {
        return {std::nullopt, f.what()};
    }
}

const std::string& AdSettingsDocument::BuiltIn() {
    // A function-local static, so the returned reference stays valid after the call. Events
    // without a SkipCount here keep the default of AdvertisementEvent.
    static const std::string kDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<Quillset_SERVER>
  <Advertisement Name="GameComplete">
    <SkipCount>0</SkipCount>
    <AdvertisementType Name="VireoAd"><Percentage>50</Percentage></AdvertisementType>
    <AdvertisementType Name="Admob"><Percentage>50</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="GameFail">
    <AdvertisementType Name="VireoAd"><Percentage>50</Percentage></AdvertisementType>
    <AdvertisementType Name="Admob"><Percentage>50</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="PlayButtonPress">
    <AdvertisementType Name="Chartboost"><Percentage>100</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="GameplayHome">
    <AdvertisementType Name="VireoAd"><Percentage>50</Percentage></AdvertisementType>
    <AdvertisementType Name="Admob"><Percentage>50</Percentage></AdvertisementType>
  </Advertisement>
</Quillset_SERVER>
)";
    return kDocument;
}

std::vector<AdvertisementType> AdSettingsDocument::BuiltInFailureStack() {
    using T = AdvertisementType;
    // Read does not merge this list in; it leaves FailureStack empty, and the caller has to
    // substitute this order.
    return {T::Vungle, T::VireoAd, T::AppLovin, T::AdColony, T::Admob};
}

}  // namespace busline
