#pragma once
namespace tagging {

// Applies the corrections to every tagged object in the scenery file and logs each
// one on the screen and in the report file.
void moveTaggedObjects();

}  // namespace tagging
