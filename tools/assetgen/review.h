// The review sheets of `sk-assetgen --review DIR`: every strip with its frames numbered, the
// pictures as the game decodes them, mock screens put together the way the game draws them,
// the animation cycles at their game rate and a report on every sound.
#pragma once

#include <filesystem>
#include <vector>

#include "art.h"
#include "codecs.h"

namespace assetgen {

void writeReview(const std::filesystem::path& dir, const Atlas& a,
                 const std::vector<OutFile>& files);

}  // namespace assetgen
