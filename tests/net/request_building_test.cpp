/*
 * Checks how BuildRequest turns a LuaRequest into an HttpRequest, and what HttpRequest and
 * HttpContent accept on their own. Nothing is sent, so the addresses in the cases are never
 * contacted. Input that cannot form a request must throw std::invalid_argument at construction,
 * which is what lets a sending operation report it to the caller before any exchange starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "net/http_request.h"
#include "net/lua_request_builder.h"

namespace Tavik::Net {
namespace {

// Supplies a URL that parses, so a case about the method, headers or content cannot fail because
// of its address.
LuaRequest Lua(std::string method, HeaderList headers, Bytes content,
               std::string url = "http://127.0.0.1:1/path") {
  return LuaRequest{std::move(method), std::move(url), std::move(headers), std::move(content)};
}

// The method is compared exactly, including case and spaces. "post" with "payload" therefore
// becomes a GET, and its content is dropped without an error.
TEST(BuildRequest, OnlyExactPostSelectsPostAndCarriesABody) {
  struct Case {
    std::string method;
    Bytes content;
    std::string expected_method;
    std::optional<std::string> expected_body;
  };
  const Case cases[] = {
      {"POST", Bytes("payload"), "POST", "payload"},
      {"POST", Bytes(""), "POST", std::nullopt},  // empty content: a POST without a body
      {"post", Bytes("payload"), "GET", std::nullopt},
      {"Post", Bytes("payload"), "GET", std::nullopt},
      {"PUT", Bytes("payload"), "GET", std::nullopt},
      {"DELETE", Bytes("payload"), "GET", std::nullopt},
      {"", Bytes("payload"), "GET", std::nullopt},
      {"GET", Bytes(), "GET", std::nullopt},  // content may be absent on a GET
      {" POST", Bytes("payload"), "GET", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("method \"" + c.method + "\"");
    const HttpRequest built = BuildRequest(Lua(c.method, MakeHeaders(), c.content));
    EXPECT_EQ(built.Method(), c.expected_method);
    // An empty expected_body means that the request has no content object at all, not one with an
    // empty body.
    if (c.expected_body) {
      ASSERT_TRUE(built.Content().has_value());
      EXPECT_EQ(built.Content()->Body().View(), *c.expected_body);
      EXPECT_TRUE(built.Content()->Headers().empty()) << "no content type of its own";
    } else {
      EXPECT_FALSE(built.Content().has_value());
    }
  }
}

TEST(BuildRequest, HeadersKeepArrayOrderAndRepeats) {
  const auto built = BuildRequest(
      Lua("GET", MakeHeaders({{"X-A", "1"}, {"Accept", "text/plain"}, {"x-a", "2"}}), Bytes()));
  // "X-A" and "x-a" differ only in case, yet they stay two entries with their own spelling and
  // place; building neither merges nor sorts.
  EXPECT_EQ(built.Headers(),
            (std::vector<Header>{{"X-A", "1"}, {"Accept", "text/plain"}, {"x-a", "2"}}));
}

TEST(BuildRequest, RequestsThatCannotBeBuilt) {
  struct Case {
    const char* why;
    LuaRequest request;
  };
  // Present but empty, so the cases that use it fail for the reason they name and not for absent
  // headers.
  const HeaderList none = MakeHeaders();
  // Absent content on a POST, Bytes(), throws, whereas empty content, Bytes(""), builds a POST
  // without a body. Content headers are refused on the request in any letter case, and on a GET as
  // well.
  const Case cases[] = {
      {"headers absent", Lua("GET", nullptr, Bytes())},
      {"content absent on a POST", Lua("POST", none, Bytes())},
      {"URL does not parse", Lua("GET", none, Bytes(), "http://exa mple.com/")},
      {"relative URL", Lua("GET", none, Bytes(), "/api/catalogue")},
      {"empty URL", Lua("GET", none, Bytes(), "")},
      {"no host", Lua("GET", none, Bytes(), "http:///path")},
      {"single slash", Lua("GET", none, Bytes(), "ftp:/127.0.0.1/x")},
      {"no // at all", Lua("GET", none, Bytes(), "mailto:someone@example.com")},
      {"content header on the request",
       Lua("POST", MakeHeaders({{"Content-Type", "application/json"}}), Bytes("{}"))},
      {"content header in other case", Lua("GET", MakeHeaders({{"content-length", "3"}}), Bytes())},
      {"line break in a value (header injection)",
       Lua("GET", MakeHeaders({{"X-A", "1\r\nX-Injected: 2"}}), Bytes())},
      {"bare LF in a value", Lua("GET", MakeHeaders({{"X-A", "1\nX: 2"}}), Bytes())},
      {"space in a name", Lua("GET", MakeHeaders({{"X A", "1"}}), Bytes())},
      {"colon in a name", Lua("GET", MakeHeaders({{"X:A", "1"}}), Bytes())},
      {"empty name", Lua("GET", MakeHeaders({{"", "1"}}), Bytes())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_THROW(BuildRequest(c.request), std::invalid_argument);
  }
}

TEST(HttpRequest, SpacesAndTextBeyondAsciiAfterTheHostAreEscaped) {
  // A space becomes %20, and text beyond ASCII is escaped byte by byte: the two characters after
  // "name=" are three UTF-8 bytes each and give six escapes. An existing % is left alone, so "%20"
  // does not turn into "%2520". Escaping also starts at a query that follows the host directly, as
  // in "h:8080?x=1 2".
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/a b?model=SM G960F#f g", "http://h/a%20b?model=SM%20G960F#f%20g"},
      {"http://h/q?name=\xe5\xbc\xa0\xe4\xb8\x89", "http://h/q?name=%E5%BC%A0%E4%B8%89"},
      {"http://h:8080?x=1 2", "http://h:8080?x=1%202"},
      // Already escaped, or nothing to escape: as given.
      {"http://h/a%20b?c=%2B+d", "http://h/a%20b?c=%2B+d"},
      {"https://h.example/p/q?r=s&t=u", "https://h.example/p/q?r=s&t=u"},
  };
  for (auto [given, sent] : cases) EXPECT_EQ(HttpRequest("GET", given).Url(), sent) << given;
  // The host itself, and control characters anywhere, still do not parse.
  for (const char* bad : {"http://exa mple.com/", "http://h/a\tb", "http://h/a\r\nX: y"})
    EXPECT_THROW(HttpRequest("GET", bad), std::invalid_argument) << bad;
}

// Sending decides what a scheme other than http or https gets; building does not.
TEST(HttpRequest, AnyAbsoluteUrlBuildsAndKnowsItsScheme) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://h/", "http"},          {"HTTPS://h/", "https"}, {"ftp://127.0.0.1/x", "ftp"},
      {"file:///etc/passwd", "file"}, {"foo://h/x", "foo"},
  };
  for (auto [url, scheme] : cases) EXPECT_EQ(HttpRequest("GET", url).Scheme(), scheme) << url;
}

TEST(HttpRequest, ContentHeadersBelongToTheContent) {
  // Text() adds the charset to the media type it is given.
  HttpContent content = HttpContent::Text("{\"a\":1}", "application/json");
  EXPECT_EQ(content.Headers(),
            (std::vector<Header>{{"Content-Type", "application/json; charset=utf-8"}}));
  // The reverse of the rule for requests: a header that does not describe the content is refused
  // here.
  EXPECT_THROW(content.AddHeader("Authorization", "x"), std::invalid_argument);
  content.AddHeader("Content-Encoding", "identity");

  HttpRequest request("PATCH", "https://127.0.0.1:8443/a?b=c#d");
  request.SetContent(content);
  // The two are Content-Type from Text() and the added Content-Encoding; the refused Authorization
  // left nothing behind.
  EXPECT_EQ(request.Content()->Headers().size(), 2u);
  EXPECT_THROW(HttpRequest("GE T", "http://127.0.0.1/"), std::invalid_argument);
  EXPECT_THROW(HttpRequest("", "http://127.0.0.1/"), std::invalid_argument);
}

}  // namespace
}  // namespace Tavik::Net
