/*
 * Forwards starting and stopping to a CompassReaderImpl built around the given delegate, while the
 * availability question goes straight to HostCompass.
 */
#include "tools/CompassReader.h"

#include "host/HostCompass.h"
#include "tools/CompassReaderImpl.h"

CompassReader::CompassReader(CompassReaderDelegate* delegate)
    : impl_(std::make_unique<CompassReaderImpl>(delegate)) {}

CompassReader::~CompassReader() = default;

bool CompassReader::isAvailable() {
    return HostCompass::isAvailable();
}

bool CompassReader::startCompassUpdate() {
    return impl_->start();
}

void CompassReader::stopCompassUpdate() {
    impl_->stop();
}
