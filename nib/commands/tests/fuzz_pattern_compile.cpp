// Random pattern texts through the compiler: no crash; a failure is a
// facility-13 code from 1 to 10 and leaves no tree; a success leaves a tree
// whose every reference points at a node and whose repeat ranges are sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "nib/commands/search/pattern.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace nib::search;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    Pattern pattern;
    const kov::Status status = compilePattern(source, pattern);
    if (status != kov::kSuccess) {
        check(kov::facilityOf(status) == kPatternFacility);
        check(kov::messageNumberOf(status) >= 1 && kov::messageNumberOf(status) <= 10);
        check(pattern.empty());
        return 0;
    }
    check(pattern.root >= 0 && static_cast<std::size_t>(pattern.root) < pattern.nodes.size());
    for (const PatternNode& node : pattern.nodes) {
        check(node.minRepeat <= node.maxRepeat);
        for (const int child : node.children) check(child >= 0 && static_cast<std::size_t>(child) < pattern.nodes.size());
        if (node.kind == NodeKind::Either || node.kind == NodeKind::Both) check(node.children.size() == 2);
    }
    return 0;
}
