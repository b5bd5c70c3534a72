#pragma once
// The one palette of the program's artwork. Every picture takes its colours from here, so that
// buttons, backgrounds and tooth pictures read as one family.
#include <QColor>

namespace artgen::palette {

inline const QColor ink{0x1c, 0x34, 0x55};        // button bodies, panel
inline const QColor inkDeep{0x10, 0x20, 0x38};    // pressed bodies, panel shadow
inline const QColor inkLight{0x2e, 0x4d, 0x78};   // highlights on ink
inline const QColor accent{0x1f, 0xa8, 0x9c};     // hover, selection
inline const QColor accentDeep{0x14, 0x7d, 0x74}; // pressed selection
inline const QColor accentPale{0xc8, 0xee, 0xe9};
inline const QColor paper{0xf4, 0xf7, 0xfa};      // light surfaces
inline const QColor mist{0xd5, 0xde, 0xe8};       // borders on paper
inline const QColor slate{0x5b, 0x6c, 0x82};      // secondary text and lines
inline const QColor greyed{0xa9, 0xb3, 0xbe};     // disabled bodies
inline const QColor enamel{0xfd, 0xfa, 0xf1};     // tooth crowns
inline const QColor enamelShade{0xe4, 0xdb, 0xc5};
inline const QColor crownLine{0x3d, 0x4d, 0x63};
inline const QColor gum{0xe8, 0x9a, 0x9e};
inline const QColor lip{0xc9, 0x6b, 0x72};
inline const QColor danger{0xd2, 0x45, 0x45};     // close on hover, the marker
inline const QColor white{0xff, 0xff, 0xff};

// The contour colours the program draws with (the colour buttons show exactly these).
inline const QColor contourBlack{0x00, 0x00, 0x00};
inline const QColor contourRed{0xff, 0x00, 0x00};
inline const QColor contourGreen{0x00, 0xff, 0x00};
inline const QColor contourYellow{0xff, 0xff, 0x00};
inline const QColor contourBlue{0x00, 0x00, 0xff};
inline const QColor contourAqua{0x00, 0xff, 0xff};

} // namespace artgen::palette
