#pragma once
// The baseline the update benchmarks compare against: the same GETs one
// after another by a bare libcurl loop on one easy handle (its connection
// kept), in process. Header-only; the benchmark links libcurl.

#include <curl/curl.h>

#include <string>
#include <vector>

namespace benchsupport {

// The bytes of every body; false when a GET failed.
inline bool BareCurlGets(const std::string& ca_file, const std::vector<std::string>& urls,
                         size_t& bytes) {
  auto collect = +[](char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  };
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  bool ok = true;
  bytes = 0;
  for (const auto& url : urls) {
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    ok = curl_easy_perform(curl) == CURLE_OK && ok;
    bytes += body.size();
  }
  curl_easy_cleanup(curl);
  return ok;
}

}  // namespace benchsupport
