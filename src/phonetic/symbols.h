// The one-byte symbols that stand at the start of a word or a phonetic code: the codes of the
// leading prefixes (a stored or typed word carries its prefix as one of these bytes), and the two
// lead symbols of the transcription itself. The byte values are part of the dictionary format.
#pragma once

namespace tolm::sym {

inline constexpr char ant = 0x3F;
inline constexpr char app = 0x4B;
inline constexpr char bl = 0x15;
inline constexpr char br = 0x14;
inline constexpr char chr = 0x7C;
inline constexpr char ch = 0x21;  // also the ch sound anywhere in a code
inline constexpr char cl = 0x45;
inline constexpr char kl = 0x46;
inline constexpr char com = 0x5B;
inline constexpr char con = 0x5D;
inline constexpr char col = 0x11;
inline constexpr char kol = 0x12;
inline constexpr char dys = 0x0B;
inline constexpr char des = 0x0C;
inline constexpr char dis = 0x0E;
inline constexpr char fr = 0x41;
inline constexpr char phr = 0x42;
inline constexpr char fl = 0x43;
inline constexpr char phl = 0x44;
inline constexpr char fas = 0x47;
inline constexpr char phas = 0x48;
inline constexpr char for_ = 0x4C;
inline constexpr char gl = 0x4A;
inline constexpr char gra = 0x18;
inline constexpr char gr = 0x2C;
inline constexpr char han = 0x49;
inline constexpr char imp = 0x40;
inline constexpr char int_ = 0x7E;
inline constexpr char in = 0x23;
inline constexpr char en = 0x28;
inline constexpr char min = 0x17;
inline constexpr char mis = 0x24;
inline constexpr char mono = 0x25;
inline constexpr char non = 0x26;
inline constexpr char out = 0x2A;
inline constexpr char over = 0x2D;  // also the silent mark
inline constexpr char pl = 0x3A;
inline constexpr char par = 0x5E;
inline constexpr char per = 0x5F;
inline constexpr char pre = 0x2B;
inline constexpr char pro = 0x3D;
inline constexpr char pos = 0x16;
inline constexpr char sp = 0x60;
inline constexpr char st = 0x3B;
inline constexpr char th = 0x2F;
inline constexpr char trans = 0x3C;
inline constexpr char tr = 0x3E;
inline constexpr char under = 0x7B;
inline constexpr char un = 0x7D;
inline constexpr char sh = 0x53;
inline constexpr char cyn = 0x54;
inline constexpr char syn = 0x55;
inline constexpr char cin = 0x56;
inline constexpr char cen = 0x57;
inline constexpr char sin = 0x58;
inline constexpr char sen = 0x59;
inline constexpr char sup = 0x5A;

// Lead symbols of the transcription: the sounds kr and sk at the start of a word.
inline constexpr char kr = 0x29;
inline constexpr char sk = 0x27;

// The mark a rule writes over a letter it silences.
inline constexpr char silent = 0x2D;

}  // namespace tolm::sym
