/*
 * Dispatches the network front's function codes to the file operations and keeps each connection's
 * state in a FileConnection. kOperations is built at compile time and holds the operation for each
 * row of the function table. perform finds the row of the code and calls the operation in the same
 * row with an OperationCall. That call bundles the connection, the services, the row, the modifier
 * and the arguments.
 */
#include "kovhub/files/file_operations.h"

#include <array>
#include <cstddef>
#include <utility>

#include "kovhub/files/operations.h"

namespace kov::hub {
namespace {

using net::FunctionCode;
using net::kFunctionTable;
using Operation = Status (*)(OperationCall& call);

// The operation of every row of the function table, in the table's order.
template <std::size_t... row>
constexpr std::array<Operation, sizeof...(row)> operationsOf(std::index_sequence<row...>) {
    return {&operations::operation<kFunctionTable[row].code>...};
}
constexpr auto kOperations = operationsOf(std::make_index_sequence<kFunctionTable.size()>{});

}  // namespace

std::unique_ptr<net::ConnectionState> FileOperations::beginConnection(std::uint32_t /*peerAddress*/) {
    return std::make_unique<FileConnection>();
}

Status FileOperations::perform(FunctionCode code, net::ConnectionState& state, std::uint32_t modifier,
                               const net::Arguments& arguments, std::uint32_t* extra) {
    // A linear scan in which the first row with the code is used; a code in no row answers
    // kNotServed.
    for (std::size_t row = 0; row < kFunctionTable.size(); ++row) {
        if (kFunctionTable[row].code != code) continue;
        // The cast relies on the state having come from beginConnection, which always makes a
        // FileConnection.
        OperationCall call{static_cast<FileConnection&>(state), services_, kFunctionTable[row], modifier, arguments,
                           extra};
        return kOperations[row](call);
    }
    return net::kNotServed;
}

void FileOperations::endConnection(net::ConnectionState& state) {
    auto& connection = static_cast<FileConnection&>(state);
    // The channels close first, then the searches; the job snapshot is dropped last.
    connection.channels.closeAll();
    for (SearchContext& search : connection.searches) search.close();
    connection.jobs.drop();
}

}  // namespace kov::hub
