/*
 * Keeps one opener per engine and hands it the addresses to open; until SetOpener has run the held
 * function is empty and Open does nothing.
 */
#include "menus/ExternalLink.h"

#include "frame/EngineLocal.h"

namespace busline {
namespace {
struct InstalledOpener {
    ExternalLink::Opener open;
};
}  // namespace

void ExternalLink::SetOpener(Engine& engine, Opener opener) { EngineLocal<InstalledOpener>::Of(engine).open = std::move(opener); }

void ExternalLink::Open(Engine& engine, const std::string& address) {
    const Opener& open = EngineLocal<InstalledOpener>::Of(engine).open;
    if (open && !address.empty()) open(address);
}

}  // namespace busline
