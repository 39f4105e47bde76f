#include "CrAcsHooks.h"

namespace {

char const* noCountry(ArVntCountryEnu& country)
{
    country = ArVntCountryUndef;
    return "";
}

CrMusicSourceC noMusic() { return CrMusicSourceC(); }

bool nothingToDo() { return true; }

CrAcsHooksS installed = {noCountry, noMusic, nothingToDo, nothingToDo, nothingToDo};

}  // namespace

void cracs__installHooks(CrAcsHooksS const& hooks) { installed = hooks; }

CrAcsHooksS const& cracs__hooks() { return installed; }
