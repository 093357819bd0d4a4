// Key definition texts of any bytes: no crash, a refused definition changes
// nothing, and every binding stays a function code the editor has.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nib/commands/key_definition.h"

namespace {

class NullPrograms : public nib::ProgramRecorder {
public:
    void recordProgram(char, const std::string& stream) override { total += stream.size(); }
    std::size_t total = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static nib::KeyMap map;
    static nib::KeyDefinitions definitions(map);
    if (size == 0) return 0;
    const bool isProgram = data[0] & 1;
    const bool teaching = data[0] & 2;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    NullPrograms programs;
    const nib::KeyMap::Rows before = map.rows();
    const std::uint32_t status = definitions.define(text, isProgram, teaching, programs);
    if (status != 0 && programs.total == 0 && map.rows() != before) __builtin_trap();
    for (const auto& row : map.rows()) {
        for (nib::FunctionCode code : row) {
            if (code < 0 || code > nib::fn::kLastDispatched) __builtin_trap();
        }
    }
    return 0;
}
