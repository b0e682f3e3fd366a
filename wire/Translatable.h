#pragma once
// Marks a text for translation where Qt is not at hand (the wire layer, the
// pictures' words): it is the text itself, and the translation tools find it
// under context as they find Qt's QT_TRANSLATE_NOOP (translations/README.md).
// Whatever shows the text to a person translates it there; what goes on the
// wire or into a file never does.
#define KV_TRANSLATE_NOOP(context, text) text
