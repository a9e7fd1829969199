#pragma once
#include <string>

namespace scenery {

// The description of an object in words, 0..37 characters; a description that is
// not empty begins with five blanks.
std::string describeObject(int kind, int code, int subcode);

}  // namespace scenery
