#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpVariables = std::vector<std::pair<std::string, std::string>>;

// Percent-encodes every byte except the unreserved ones (A-Z a-z 0-9 - . _ ~), so the result is
// safe in a query, a form body or a path segment. UTF-8 text is encoded byte by byte.
std::string urlEncode(std::string_view text);

// name=value pairs joined by '&', both sides encoded, in the given order.
std::string formEncode(const HttpVariables& variables);

// Adds an encoded query to a URL: after an existing query with '&', else after '?', and before
// any fragment. An empty query leaves the URL as it is.
std::string appendQuery(std::string_view url, std::string_view query);

}  // namespace platform
