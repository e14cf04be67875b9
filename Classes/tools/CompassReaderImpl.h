#pragma once

#include "host/HostListeners.h"
#include "host/HostObject.h"

class CompassReaderDelegate;

// The host side of a CompassReader: the host's compass object and the process-wide compass listener slot,
// which it holds from construction to destruction.
class CompassReaderImpl : public HostCompassListener {
public:
    explicit CompassReaderImpl(CompassReaderDelegate* delegate);
    ~CompassReaderImpl() override;
    CompassReaderImpl(const CompassReaderImpl&) = delete;
    CompassReaderImpl& operator=(const CompassReaderImpl&) = delete;

    bool start();
    void stop();
    void onHostCompassUpdate(float headingDegrees) override { onCompassReaderUpdate(headingDegrees); }
    void onCompassReaderUpdate(float headingDegrees);

private:
    CompassReaderDelegate* delegate_;
    HostObjectPtr compass_;
};
