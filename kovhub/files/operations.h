// The file operations, one per function code. Each takes the call (state,
// modifier, arguments) and returns the status the node is answered with.
// An argument where a buffer belongs but the node sent a plain value is
// answered with kNotServed before the operation does anything.
#pragma once

#include "common/status.h"
#include "kovhub/files/operation_call.h"

namespace kov::hub::operations {

// Channels (channel_operations.cpp).
Status openExistingFile(OperationCall& call);  // 5  "Lookup"
Status createFile(OperationCall& call);        // 6  "Create"
Status closeChannel(OperationCall& call);      // 7
Status channelName(OperationCall& call);       // 38

// Transfers, seek and range locks (transfer_operations.cpp).
Status readBlocks(OperationCall& call);   // 26 "Bread", unit 512 bytes
Status readBytes(OperationCall& call);    // 67 unit 1 byte
Status writeBlocks(OperationCall& call);  // 28 "Bwrite", unit 512 bytes
Status writeBytes(OperationCall& call);   // 68 unit 1 byte
Status seek(OperationCall& call);         // 69
Status lockRange(OperationCall& call);    // 29
Status unlockRange(OperationCall& call);  // 30

// Names (name_operations.cpp).
Status deleteName(OperationCall& call);           // 9
Status rename(OperationCall& call);               // 10
Status createDirectory(OperationCall& call);      // 16
Status setDefaultDirectory(OperationCall& call);  // 106 "CD"

// File or disk information by name (information_operation.cpp).
Status fileInformation(OperationCall& call);  // 18

// Directory searches (search_operations.cpp).
Status openSearch(OperationCall& call);   // 22
Status nextSearch(OperationCall& call);   // 23
Status closeSearch(OperationCall& call);  // 24

// Device and job information (device_job_information.cpp).
Status deviceOrJobInformation(OperationCall& call);  // 66

}  // namespace kov::hub::operations
