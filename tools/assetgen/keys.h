// The key-name table keys.cfg (keys.cpp).
#pragma once

#include "codecs.h"

namespace assetgen {

OutFile buildKeyNames();

}  // namespace assetgen
