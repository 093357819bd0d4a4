// Directory searches (codes 22, 23, 24) on the connection's 20 search
// contexts; the searching itself is the common search context's.
#include "common/attribute_list.h"
#include "common/file_status.h"
#include "common/kov_names.h"
#include "kovhub/files/host_names.h"
#include "kovhub/files/operations.h"

namespace kov::hub::operations {
namespace {

using namespace file_status;

Status findContext(OperationCall& call, std::uint32_t number, SearchContext*& context) {
    if (number >= kSearchContextCount) return kBadSearchContext;
    context = &call.connection.searches[number];
    return kSuccess;
}

}  // namespace

template <>
Status operation<FunctionCode::OpenSearch>(OperationCall& call) {
    Text path, defaultName;
    if (Status status = firstFailure({textArgument(call, 1, path), textArgument(call, 2, defaultName)})) return status;
    SearchContext* context = nullptr;
    if (Status status = findContext(call, call.word(3), context)) return status;
    const std::string_view given = path.value_or(std::string_view());
    // The name checked is the one the context will search: without its
    // subtree mark, which would otherwise hide one ".." that leads out of
    // a drive (the mark adds a level the search does not have).
    std::string searched(given);
    if (std::size_t mark = searched.find("\\...\\"); mark != std::string::npos) searched.erase(mark, 4);
    if (checkNodeName(call.services.drives, mergedName(Text(searched), defaultName, kMergeRoom)) !=
        FileErrorKind::None)
        return kBadPath;
    // The whole modifier word is kept as the search flags.
    return call.services.disk.openSearch(*context, given, defaultName, call.modifier);
}

template <>
Status operation<FunctionCode::NextSearchEntry>(OperationCall& call) {
    Output name, attributes;
    if (Status status = firstFailure({outputArgument(call, 1, name), outputArgument(call, 3, attributes)}))
        return status;
    SearchContext* context = nullptr;
    if (Status status = findContext(call, call.word(6), context)) return status;
    SearchEntry entry;
    if (Status status = context->next(entry)) return status;
    storeText(limited(name, call.word(2)), entry.fullName);
    if (attributes) writeAttributeList(limited(attributes, call.word(4)), entry.metadata, call.word(5));
    return kSuccess;
}

template <>
Status operation<FunctionCode::CloseSearch>(OperationCall& call) {
    SearchContext* context = nullptr;
    if (Status status = findContext(call, call.word(1), context)) return status;
    context->close();
    return kSuccess;
}

}  // namespace kov::hub::operations
