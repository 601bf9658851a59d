// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the document reader, through a real file as the
// program reads them.
#include "attempts/anagramengine.h"
#include "files/fileerror.h"
#include "inputfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const std::string Path = InputFile(AData, ASize);

    TAnagramEngine Engine;
    int Attempts = 0;
    Engine.OnAnagramChanged = [&](TAnagramEngine&, TAnagram&, int32_t) { ++Attempts; };
    try {
        Engine.Load(Path);
        if (Engine.AnagramsCount() < 1 || Attempts != Engine.AnagramsCount() || Engine.Changed())
            std::abort();
        for (char16_t P = u'A'; P <= u'Z'; ++P)
            Engine.GetLetters(Engine.GetLetterAtPosition(P));
    } catch (const EFileError&) {
        if (Engine.AnagramsCount() != 1 || Engine.Changed())
            std::abort();
    }
    return 0;
}
