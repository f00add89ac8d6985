#pragma once
// Small image files the stand-in serves under "/images/", kept here so that tests can compare what
// the client fetched or saved with what was served.
#include <string>
#include <vector>

namespace maker {

struct SampleImage {
    std::string path;  // "/images/..."
    std::string contentType;
    std::string bytes;
    int width = 0, height = 0;  // pixels
};

// "/images/picture.png" (300 x 200, one red fill), "/images/picture.gif" (logical screen 300 x 200),
// "/images/photo.jpg" (300 x 200 colour: two quantisation tables before the frame header) and
// "/images/gray.jpg" (120 x 80 grey: one table).
const std::vector<SampleImage>& sampleImages();
// The sample of that path; throws std::out_of_range when there is none.
const SampleImage& sampleImage(const std::string& path);

}  // namespace maker
