#include "maker/endpoints.h"
#include "maker/image_files.h"
#include "maker/stand_in_server.h"

namespace maker {

void registerImageEndpoints(StandInServer& server) {
    // Whole files; a request with a "Range" header gets that part of the file (the HTTP library
    // cuts the body).
    for (const SampleImage& sample : sampleImages()) {
        server.handle(sample.path, [&sample](const RecordedRequest&) {
            Reply reply = Reply::text(sample.bytes);
            reply.contentType = sample.contentType;
            return reply;
        });
    }
}

}  // namespace maker
