#include "kovhub/files/file_operations.h"

#include <array>

#include "kovhub/files/operations.h"

namespace kov::hub {
namespace {

using net::FunctionCode;

struct OperationRow {
    FunctionCode code;
    Status (*operation)(OperationCall& call);
};

// clang-format off
constexpr std::array kOperations{
    //           code                                  operation
    OperationRow{FunctionCode::Lookup,                 operations::openExistingFile},
    OperationRow{FunctionCode::Create,                 operations::createFile},
    OperationRow{FunctionCode::CloseChannel,           operations::closeChannel},
    OperationRow{FunctionCode::Delete,                 operations::deleteName},
    OperationRow{FunctionCode::Rename,                 operations::rename},
    OperationRow{FunctionCode::CreateDirectory,        operations::createDirectory},
    OperationRow{FunctionCode::Information,            operations::fileInformation},
    OperationRow{FunctionCode::OpenSearch,             operations::openSearch},
    OperationRow{FunctionCode::NextSearchEntry,        operations::nextSearch},
    OperationRow{FunctionCode::CloseSearch,            operations::closeSearch},
    OperationRow{FunctionCode::BlockRead,              operations::readBlocks},
    OperationRow{FunctionCode::BlockWrite,             operations::writeBlocks},
    OperationRow{FunctionCode::LockRange,              operations::lockRange},
    OperationRow{FunctionCode::UnlockRange,            operations::unlockRange},
    OperationRow{FunctionCode::ChannelName,            operations::channelName},
    OperationRow{FunctionCode::DeviceOrJobInformation, operations::deviceOrJobInformation},
    OperationRow{FunctionCode::ByteRead,               operations::readBytes},
    OperationRow{FunctionCode::ByteWrite,              operations::writeBytes},
    OperationRow{FunctionCode::Seek,                   operations::seek},
    OperationRow{FunctionCode::SetDefaultDirectory,    operations::setDefaultDirectory},
};
// clang-format on

}  // namespace

std::unique_ptr<net::ConnectionState> FileOperations::beginConnection(std::uint32_t /*peerAddress*/) {
    return std::make_unique<FileConnection>();
}

Status FileOperations::perform(FunctionCode code, net::ConnectionState& state, std::uint32_t modifier,
                               const net::Arguments& arguments, std::uint32_t* extra) {
    for (const OperationRow& row : kOperations) {
        if (row.code != code) continue;
        OperationCall call{static_cast<FileConnection&>(state), services_, modifier, arguments, extra};
        return row.operation(call);
    }
    return net::kNotServed;
}

void FileOperations::endConnection(net::ConnectionState& state) {
    auto& connection = static_cast<FileConnection&>(state);
    connection.channels.closeAll();
    for (SearchContext& search : connection.searches) search.close();
    connection.jobs.drop();
}

}  // namespace kov::hub
