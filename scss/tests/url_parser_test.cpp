/*
 * Runs address strings through parse_url and compares the resulting parts with expected ones. One
 * table covers inputs that give no URL, file URLs, web URLs whose host and port are checked, and
 * other schemes; a single loop walks it and takes a null scheme to mean that parsing must fail.
 * The second test covers the parts the table leaves out and the text that write_debug produces.
 */
#include <gtest/gtest.h>

#include "url/url.h"

namespace corvane::url {
namespace {

struct UrlCase {
  const char* input;
  const char* scheme;  // nullptr: no URL
  const char* host;    // nullptr: no host
  const char* path;
};

TEST(UrlParser, SchemeHostAndPathNormalisation) {
  const UrlCase cases[] = {
      // No scheme, or a bad one: no URL.
      {"a/b.scss", nullptr, nullptr, nullptr},
      {"/abs/b.scss", nullptr, nullptr, nullptr},
      {"1a:b", nullptr, nullptr, nullptr},
      {"", nullptr, nullptr, nullptr},
      // File URLs: dot segments, their escaped forms, backslashes, the host.
      {"file:///a/b/../c/./d.scss", "file", "", "/a/c/d.scss"},
      {"file:///a/%2e%2E/b/%2e/c", "file", "", "/b/c"},
      {"file:///a/.%2e/b/%2e./c", "file", "", "/c"},
      {"file:///a//b/", "file", "", "/a//b/"},
      {"file:///a/b/..", "file", "", "/a/"},
      {"file:///../../x", "file", "", "/x"},
      {"FILE:\\\\srv\\share\\x", "file", "srv", "/share/x"},
      {"file://localhost/a", "file", "", "/a"},
      {"file:a/b", "file", "", "/a/b"},
      {"file:///a b/c#d?e", "file", "", "/a%20b/c"},
      {"file:///a%20b/%c3%a9", "file", "", "/a%20b/%c3%a9"},
      {"file:///\xC3\xA9", "file", "", "/%C3%A9"},
      {" \tfile:///a\n/b ", "file", "", "/a/b"},
      {"file://ex ample/a", nullptr, nullptr, nullptr},
      // Special schemes need a valid host and port.
      {"http://Example.COM:80/a/../b", "http", "example.com", "/b"},
      {"https://user:pw@h.test:8443", "https", "h.test", "/"},
      {"http://b\xC3\xBC" "cher.example/", "http", "xn--bcher-kva.example", "/"},
      {"http://%62ar.test/x", "http", "bar.test", "/x"},
      {"http://[::1]/x", "http", "[::1]", "/x"},
      {"http:///", nullptr, nullptr, nullptr},
      {"http://h:99999/", nullptr, nullptr, nullptr},
      {"http://h:8x/", nullptr, nullptr, nullptr},
      {"http://a<b/", nullptr, nullptr, nullptr},
      {"http://[::1/", nullptr, nullptr, nullptr},
      // Other schemes: opaque or hierarchical, never a host check.
      {"sass:math", "sass", nullptr, "math"},
      {"pkg:/a/./b", "pkg", nullptr, "/a/b"},
      {"custom://any host/p/../q", "custom", "any host", "/q"},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.input);
    std::optional<Url> url = parse_url(c.input);
    if (!c.scheme) {
      EXPECT_FALSE(url.has_value());
      continue;
    }
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme, c.scheme);
    if (c.host) {
      ASSERT_TRUE(url->host.has_value());
      EXPECT_EQ(*url->host, c.host);
    } else {
      EXPECT_FALSE(url->host.has_value());
    }
    EXPECT_EQ(url->path, c.path);
  }
}

TEST(UrlParser, KeepsUserinfoPortQueryAndFragmentApart) {
  std::optional<Url> url = parse_url("https://us%65r:p@ss@h.test:8080/p?q= 1#f`");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->username, "us%65r");
  EXPECT_EQ(url->password, "p%40ss");
  EXPECT_EQ(url->port, 8080);
  EXPECT_EQ(url->query, "q=%201");
  EXPECT_EQ(url->fragment, "f%60");
  std::string debug;
  parse_url("file:///a")->write_debug(debug);
  EXPECT_EQ(debug,
            "Url { scheme: \"file\", username: \"\", password: None, host: Some(\"\"), port: None, path: \"/a\", "
            "query: None, fragment: None }");
}

}  // namespace
}  // namespace corvane::url
