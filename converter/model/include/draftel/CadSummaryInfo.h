/*
 * Plain data holder for a drawing's descriptive texts, timestamps and custom properties, without
 * checks.
 */
#pragma once

#include <map>
#include <string>

#include "draftel/DateTime.h"

namespace Draftel {

// Descriptive texts of a drawing.
struct CadSummaryInfo {
    std::string Title;
    std::string Subject;
    std::string Author;
    std::string Keywords;
    std::string Comments;
    std::string LastSavedBy;
    std::string RevisionNumber;
    std::string HyperlinkBase;
    DateTime CreatedDate = DateTime::Now();
    // Copies CreatedDate, which must stay declared above it; a second Now() could make a new
    // drawing look modified.
    DateTime ModifiedDate = CreatedDate;
    // Exact, case-sensitive keys.
    std::map<std::string, std::string> Properties;
};

}  // namespace Draftel
