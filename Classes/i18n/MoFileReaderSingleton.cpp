/*
 * Creates one shared reader on first use and keeps it until exit.
 */
#include "i18n/MoFileReaderSingleton.h"

namespace moFileLib {

moFileReaderSingleton& moFileReaderSingleton::GetInstance() {
    static moFileReaderSingleton* instance = new moFileReaderSingleton();
    return *instance;
}

}  // namespace moFileLib
