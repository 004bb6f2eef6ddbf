// Writing the tree's files: folders made as needed, each file written whole
// under a temporary name and then renamed, so that a reader never sees half a
// file even while another build writes the same tree.
#pragma once

#include <string>
#include <vector>

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes);
// The part after the last '/'.
std::string FileName(const std::string& path);
