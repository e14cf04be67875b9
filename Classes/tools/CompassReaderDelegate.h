/*
 * Interface through which a compass reader delivers its headings, in degrees.
 */
#pragma once

class CompassReaderDelegate {
public:
    virtual ~CompassReaderDelegate() = default;
    virtual void onCompassUpdate(float headingDegrees) = 0;
};
