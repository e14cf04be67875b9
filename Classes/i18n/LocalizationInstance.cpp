#include "i18n/Localization.h"

#include "i18n/LocalizationAndroid.h"
#include "i18n/MoFileReaderSingleton.h"

// Apart from Localization.cpp so that the base class does not include a class derived from it: only
// the process-wide instance needs to know which variant the build runs.
Localization* Localization::getInstance() {
    static Localization* instance = [] {
        Localization* l = new LocalizationAndroid();
        l->_reader.copyFrom(moFileLib::moFileReaderSingleton::GetInstance());
        l->changeLanguage(eng::Device::language() == Language::Portuguese ? Language::Portuguese
                                                                          : Language::Spanish);
        l->registerHostProvider();
        return l;
    }();
    return instance;
}
