// The multipart/form-data bodies of the client, parsed from the raw bytes: the client
// uses the disposition type "file" for file parts, which general parsers refuse.
// Values are the body's raw bytes (the client's texts are cp1250), left where they are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lurax::service {

struct TPart {
    std::string disposition;  // "form-data" or "file"
    std::string name;
    std::string fileName;
    std::string contentType;
    std::string_view value;  // within the body, which outlives the parts
};

// The boundary of a "multipart/form-data; boundary=..." content type; empty when absent.
std::string BoundaryOf(std::string_view contentType);

// Parses a whole body; false with a reason when it is malformed. An empty body has no parts.
bool ParseMultipart(std::string_view boundary, std::string_view body, std::vector<TPart>& parts, std::string& error);

// The value of the first part of that name, or nullptr.
const TPart* FindPart(const std::vector<TPart>& parts, std::string_view name);

// The value of the first part of that name as text; empty when there is none.
std::string Field(const std::vector<TPart>& parts, std::string_view name);

}  // namespace lurax::service
