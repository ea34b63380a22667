#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tarvel {

struct BrandUsbDebugSolution;

// Event 10: the observer replaces the list with the catalogue's brand names.
using BrandList = std::vector<std::u16string>;

// Event 11: the observer stores the catalogue's solution for the vendor key.
struct VendorSolutionRequest {
  std::string vendorKey;
  std::shared_ptr<BrandUsbDebugSolution> solution;
};

// Event 12: the observer stores the solution of that brand name.
struct NamedSolutionRequest {
  std::u16string name;
  std::shared_ptr<BrandUsbDebugSolution> solution;
};

}  // namespace tarvel
