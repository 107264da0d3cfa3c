#pragma once
// The conditions of a GET on an entity tag: If-None-Match (a cached copy is
// still current: 304) and If-Range (a partial copy may be completed).

#include <string_view>

namespace tools {

// Whether an If-None-Match value names the current representation, whose
// strong tag is etag ("\"…\""): "*", or a list of entity tags one of which
// has the same opaque tag, weak (W/"…") or not (the weak comparison). A
// malformed value names nothing.
bool NoneMatchNames(std::string_view if_none_match, std::string_view etag);

// Whether a Range still applies given the request's If-Range value (empty
// when absent): only the current strong tag itself keeps it (the strong
// comparison). A weak tag, another tag or a date ask for the whole object.
bool RangeStillApplies(std::string_view if_range, std::string_view etag);

}  // namespace tools
