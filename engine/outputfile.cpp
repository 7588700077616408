/*
 * Forwards to common::writeFileAtomic, which streams the produced pieces into the file.
 */
#include "outputfile.h"

#include "common/fileio.h"

namespace engine {

void writeFileInPieces(const std::string &path, const std::function<void(const OutputSink &)> &produce)
{
    common::writeFileAtomic(path, produce);
}

} // namespace engine
