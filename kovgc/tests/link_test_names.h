// Turns a table row's description into a test name.
#pragma once

#include <cctype>
#include <string>

namespace kov::test {

struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

}  // namespace kov::test
