// Option processing: kovdir's parsed command line turned into the listing
// settings, qualifier by qualifier in a fixed order (later steps see what
// earlier ones set, so BRIEF turns the trailer off and a later TRAILER turns
// it on again).
#pragma once

#include <span>

#include "common/status.h"
#include "kovdir/cli/descriptor.h"
#include "kovdir/lister/listing_settings.h"
#include "kovdir/lister/status_chain.h"

namespace kov::lister {

// The default OUTPUT file.
inline constexpr const char* kDefaultOutputName = "DIRECT.LST";

// Fills `settings` from the descriptors of kovdir's parameter and qualifier
// tables. An error is pushed on the chain (with its keyword or value) and
// returned; a warning is pushed and processing goes on. `now` gives NEW
// its day.
Status processOptions(std::span<const cli::Descriptor> parameters, std::span<const cli::Descriptor> qualifiers,
                      const cli::DateTime& now, ListingSettings& settings, StatusChain& chain);

}  // namespace kov::lister
