// The texts of the program's version block.
#pragma once

namespace versionInfo {
// The product, internal and description names hold the same text as separate constants, so any one
// can change without the others.
constexpr const char* kProductName = "Ostrelle Level Editor";
constexpr const char* kInternalName = "Ostrelle Level Editor";
constexpr const char* kFileDescription = "Ostrelle Level Editor";
// The file's version and the product's version are separate texts, and nothing here keeps them in
// step.
constexpr const char* kFileVersion = "1.5: 20070424";
constexpr const char* kProductVersion = "0.95.8";
constexpr const char* kCompanyName = "Project Korvanth";
constexpr const char* kLegalTrademarks = "Korvanth is a name of Project Korvanth";
}  // namespace versionInfo
