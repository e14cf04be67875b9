#pragma once

#include "i18n/MoFileReader.h"

namespace moFileLib {

// The process-wide reader whose table seeds the localization's own reader.
class moFileReaderSingleton : public moFileReader {
public:
    static moFileReaderSingleton& GetInstance();

private:
    moFileReaderSingleton() = default;
};

}  // namespace moFileLib
