// The time-out of one exchange counts from the sending call, not from the
// moment the worker thread gets round to the transfer.

#include "net/curl_transfer.h"

#include "net/network_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace Tavik::Net {
namespace {

class DefaultHeaders {
 public:
  DefaultHeaders() : list_(CurlTransfer::NewDefaultHeaderList()) {}
  ~DefaultHeaders() { curl_slist_free_all(list_); }
  curl_slist* get() const { return list_; }

 private:
  curl_slist* list_;
};

TEST(CurlTransfer, TimeOutSpentBeforeTheWorkerStartsCounts) {
  DefaultHeaders defaults;
  CurlTransfer fresh(HttpRequest("GET", "http://127.0.0.1:1/"), 30000, kDefaultMaxBodyBytes,
                     nullptr, nullptr);
  fresh.Prepare(nullptr, defaults.get());
  EXPECT_NO_THROW(fresh.StartClock());

  CurlTransfer late(HttpRequest("GET", "http://127.0.0.1:1/"), 20, kDefaultMaxBodyBytes, nullptr,
                    nullptr);
  late.Prepare(nullptr, defaults.get());
  // Past its deadline for certain: the deadline was set before this point.
  const auto made = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - made < std::chrono::milliseconds(20))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_THROW(late.StartClock(), std::runtime_error);
}

}  // namespace
}  // namespace Tavik::Net
