// The built-in sample world "苍穹纪元（示例）": how it is recognised, and its one-time creation with
// nine entries and six relations.
#pragma once

#include <string>

#include "core/store/store.h"
#include "core/text/json.h"

namespace lk::worlds {

inline constexpr const char* kSampleSourceId = "sky-era-v1";
inline constexpr const char* kSampleTag = "官方示例";
inline constexpr const char* kSampleName = "苍穹纪元（示例）";

// sourceType "sample" with sourceId "sky-era-v1", or the tag "官方示例" (a user's own world tagged so
// is treated as a sample too).
bool isSampleWorld(const Json& world);

struct SampleWorld {
  std::string id;
  bool created;
};

// The sample world's id. The sample is looked up in the database (sourceType "sample" with the
// sample's id, or named "苍穹纪元（示例）" with the tag "官方示例"); when there is none, the world,
// its default modules, its entries and its relations are created in one transaction, so that
// parallel calls never make two samples and a failure leaves nothing behind.
// Errors: SAMPLE_CREATE_FAILED with the cause's message. Announce "world" "created" when created.
SampleWorld getOrCreateSample(store::Store& store);

}  // namespace lk::worlds
