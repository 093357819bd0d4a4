// The file operations, one per served function code of the function table
// (protocol/function_table.h), which also gives each its modifier bits and
// its event. Each takes the call (state, modifier, arguments) and returns
// the status the node is answered with. An argument where a buffer belongs
// but the node sent a plain value is answered with kNotServed before the
// operation does anything.
#pragma once

#include "common/status.h"
#include "kovhub/files/operation_call.h"
#include "kovhub/protocol/function_table.h"

namespace kov::hub::operations {

using net::FunctionCode;

template <FunctionCode code>
Status operation(OperationCall& call);

// Channels (channel_operations.cpp).
template <> Status operation<FunctionCode::Lookup>(OperationCall& call);
template <> Status operation<FunctionCode::Create>(OperationCall& call);
template <> Status operation<FunctionCode::CloseChannel>(OperationCall& call);
template <> Status operation<FunctionCode::ChannelName>(OperationCall& call);

// Transfers, seek and range locks (transfer_operations.cpp).
template <> Status operation<FunctionCode::BlockRead>(OperationCall& call);   // unit 512 bytes
template <> Status operation<FunctionCode::ByteRead>(OperationCall& call);    // unit 1 byte
template <> Status operation<FunctionCode::BlockWrite>(OperationCall& call);  // unit 512 bytes
template <> Status operation<FunctionCode::ByteWrite>(OperationCall& call);   // unit 1 byte
template <> Status operation<FunctionCode::Seek>(OperationCall& call);
template <> Status operation<FunctionCode::LockRange>(OperationCall& call);
template <> Status operation<FunctionCode::UnlockRange>(OperationCall& call);

// Names (name_operations.cpp).
template <> Status operation<FunctionCode::Delete>(OperationCall& call);
template <> Status operation<FunctionCode::Rename>(OperationCall& call);
template <> Status operation<FunctionCode::CreateDirectory>(OperationCall& call);
template <> Status operation<FunctionCode::SetDefaultDirectory>(OperationCall& call);

// File or disk information by name (information_operation.cpp).
template <> Status operation<FunctionCode::Information>(OperationCall& call);

// Directory searches (search_operations.cpp).
template <> Status operation<FunctionCode::OpenSearch>(OperationCall& call);
template <> Status operation<FunctionCode::NextSearchEntry>(OperationCall& call);
template <> Status operation<FunctionCode::CloseSearch>(OperationCall& call);

// Device and job information (device_job_information.cpp).
template <> Status operation<FunctionCode::DeviceOrJobInformation>(OperationCall& call);

}  // namespace kov::hub::operations
