/*
 * Holds the process-wide client behind a setter and a getter; SetAssetDeliveryClient has to run
 * before anything asks for a pack.
 */
#include "assets/asset_delivery.h"

#include <stdexcept>

namespace assets {
namespace {
std::shared_ptr<AssetDeliveryClient> g_client;
}

std::string_view AssetPackStatusName(AssetPackStatus status) {
  switch (status) {
    case AssetPackStatus::Pending:
      return "Pending";
    case AssetPackStatus::Retrieving:
      return "Retrieving";
    case AssetPackStatus::Available:
      return "Available";
    case AssetPackStatus::Failed:
      return "Failed";
  }
  return "Unknown";
}

void SetAssetDeliveryClient(std::shared_ptr<AssetDeliveryClient> client) {
  g_client = std::move(client);
}

AssetDeliveryClient& AssetDelivery() {
  if (!g_client) throw std::logic_error("no asset-delivery client is installed");
  // The reference carries no ownership, so installing another client can destroy this one while a
  // caller still holds it.
  return *g_client;
}

}  // namespace assets
