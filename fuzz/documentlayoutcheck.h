// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What deciding a file's layout promises, checked on one file: a file is
// refused as no document exactly when its layout says so, and then the
// document open stays as it was; INI text is always read (unless too
// large), and holds no NUL; only a byte layout can be malformed. Shared by the fuzzer and the test
// that replays its corpus.

#include "attempts/anagramengine.h"
#include "files/documentformat.h"
#include "files/fileerror.h"
#include "files/textencoding.h"

#include <string>
#include <string_view>

namespace DocumentLayoutCheck {

inline bool StillAsBefore(const TAnagramEngine& AEngine)
{
    return AEngine.Sentence() == u"prima" && AEngine.AnagramsCount() == 1 &&
           AEngine.CurrentAnagramString() == u"rampi" && AEngine.Changed();
}

// Empty when the file at APath, which holds ABytes, was read or refused as
// its layout says, else what went wrong.
inline std::string Problem(const std::string& APath, std::string_view ABytes)
{
    const TDocumentLayout Layout = DocumentLayoutOf(ABytes);
    TAnagramEngine Engine;
    Engine.SetSentence(u"prima");
    Engine.SetCurrentAnagramString(u"rampi");
    try {
        Engine.Load(APath);
    } catch (const ENotADocumentError&) {
        if (Layout != TDocumentLayout::dlNotDocument)
            return "refused as no document, yet its layout is one";
        return StillAsBefore(Engine) ? "" : "refusing the file changed the document open";
    } catch (const ETooManyAttemptsError&) {
        if (Layout == TDocumentLayout::dlNotDocument)
            return "too large, yet no document";
        return StillAsBefore(Engine) ? "" : "refusing the file changed the document open";
    } catch (const EDocumentError&) {
        if (Layout != TDocumentLayout::dlBytes)
            return "only a byte layout may be malformed";
        return StillAsBefore(Engine) ? "" : "refusing the file changed the document open";
    }
    if (Layout == TDocumentLayout::dlNotDocument)
        return "read a file that is no document";
    if (Layout == TDocumentLayout::dlIniText &&
        DecodeText(ABytes).find(u'\0') != std::u16string::npos)
        return "INI text that decodes to a NUL";
    return {};
}

} // namespace DocumentLayoutCheck
