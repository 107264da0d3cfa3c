#pragma once
// Whether a request's Accept-Encoding lets the development CDN send an
// object's gzip twin in place of the object.

#include <string_view>

namespace tools {

// accept_encoding: the field's value, all its lines joined; empty when the
// request has none. Codings compare without regard to case, "x-gzip" is
// gzip, and "*" stands for every coding the list does not name. A coding
// with weight 0 ("gzip;q=0") is refused. A request without the field gets
// the object as it is, as static servers do (they compress only for a
// client that names gzip). A member that does not parse is skipped.
bool AcceptsGzip(std::string_view accept_encoding);

}  // namespace tools
