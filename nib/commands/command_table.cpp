/*
 * Builds the constant table that parseCommandLine walks for command mode. An enum gives each node
 * a label, and constexpr helpers fill the ParseNode fields each node type uses. Short byte strings
 * encode the argument operations, and kTable lists the nodes with Top first, where recognition
 * starts. Choice and continuation nodes name their successors by label, and the parser finds those
 * by linear search. A label that no node carries therefore ends the parse with `confused` set.
 */
#include "nib/commands/command_table.h"

#include <initializer_list>

namespace nib {

namespace {

// Node labels; the first node of the table is where recognition starts.
enum L : std::uint8_t {
    // Labels start at 1 because a defaulted ParseNode has next entries of 0. No table node carries
    // label 0, so an arm that points at 0 finds nothing. Labels are stored in std::uint8_t, so the
    // last enumerator must stay at or below 255.
    Top = 1, A, B, C, Cd, Cdi, CdFinal, Cle, Cl, Clo, CloWhich, CloI, CloO, Co,
    D, De, Dee, Def, DefWhich, DefK, DefKey, DefP, DefProg, Del, DelWhich, DelB, DelF, DelFile, DelO,
    Di, Dir, Dis, Do,
    E, Ec, Ed, En, Ex, F, Fl, Fu, Full, G, Get, I, In, Inc, Ins, Inse, Insp, K, M,
    O, On, Op, Ot, P, Q, Quit, R, Re, Rep, Res, Ret, Ru,
    S, Sh, Shi, Sho, ShowWhich, ShowB, ShowBuf, ShowP, ShowS, ShowSet, Sp, Spa, Spl, Su,
    Se, Set, SetA, SetB, SetBo, SetBu, SetBuffe, SetBuN, SetBuR,
    SetC, SetCo, SetCol, SetCom, SetCr, SetCu, SetCut, SetCutR, SetCutN, SetE,
    SetF, SetFi, SetFie, SetFix, SetFixed, SetJ, SetK, SetKeyp, SetKeypA, SetKeypN,
    SetL, SetLine, SetLineS, SetLineH, SetM, SetMode,
    SetN, SetNo, SetNoBlank, SetNoA, SetNoB, SetNoC, SetNoCo, SetNoCol, SetNoCom, SetNoCr, SetNoE,
    SetNoU, SetNoUi, SetNoUo, SetNoV, SetNoVe, SetNoVer, SetNoVerb, SetNoVeri,
    SetP, SetPast, SetPastB, SetPastE, SetQ, SetQuit, SetQuitC, SetQuitN,
    SetR, SetRa, SetRe, SetRec, SetRep, SetReplac, SetRepM, SetRepN, SetRg, SetRgb,
    SetS, SetSc, SetSe, SetSearc, SetSeB, SetSeBe, SetSeBo, SetSeE, SetSeEn, SetSeEx, SetSeG, SetSeN, SetSeU,
    SetT, SetU, SetUi, SetUo, SetV, SetVe, SetVer, SetVerb, SetVeri,
    SetW, SetWi, SetWo, SetWord, SetWordB, SetWordS, SetWr,
    // The enumerators do not need to follow kTable's order, because nodes are found by label. The
    // one exception is a skip-blanks node, which passes control to its neighbour in the array.
    T, Teac, W, Wi, Wr,
};

// Starts from a default ParseNode, so each field a node type does not use keeps its default: next
// all zero, code 0, empty characters and operations.
constexpr ParseNode node(L label, NodeType type) {
    ParseNode made;
    made.label = label;
    made.type = type;
    return made;
}
// The i-th label in `next` pairs with characters[i], so both must have the same count. There may
// be at most kMaxChoiceArms of them, since the parser treats an arm at index 24 or above as no
// match. For example, Cd's "I \0" has three characters, sending "CDI" to Cdi and a blank or end of
// line to CdFinal.
constexpr ParseNode choice(L label, std::string_view characters, std::initializer_list<L> next) {
    ParseNode made = node(label, NodeType::Choice);
    made.characters = characters;
    std::size_t i = 0;
    for (L target : next) made.next[i++] = target;
    return made;
}
// Only next[0] is set. The parser goes there once the letters typed so far agree with `letters`,
// and then passes over the rest of the word and the blanks after it.
constexpr ParseNode continuation(L label, std::string_view letters, L next) {
    ParseNode made = node(label, NodeType::Continuation);
    made.characters = letters;
    made.next[0] = next;
    return made;
}
// Operations default to empty, so a node such as Full or ShowSet only sets the code and leaves the
// count unset.
constexpr ParseNode final(L label, FunctionCode code, std::string_view operations = {}) {
    ParseNode made = node(label, NodeType::Final);
    made.code = code;
    made.operations = operations;
    return made;
}
// Carries no successor, because the parser moves to the next element of kTable. SetNoBlank must
// therefore sit directly before SetNo, which joins SET NO VERIFY and SET NOVERIFY.
constexpr ParseNode skipBlanks(L label) { return node(label, NodeType::SkipBlanks); }

// Argument lists: W skip the rest of the word, S string, N optional
// number, R required number, On/Off/Two count 1, 0 or 2.
constexpr std::string_view kW = "\x01";
// Skip the rest of the word (1), then read the string (3).
constexpr std::string_view kWS = "\x01\x03";
// A string with no word skip, for nodes reached after a continuation or choice has already used up
// the word, such as QUIT or DELETE FILE.
constexpr std::string_view kS = "\x03";
// Skip the word, then read an optional number; with none, `count` stays empty.
constexpr std::string_view kWN = "\x01\x04";
// Skip the word, then read a required number. Without one, runOperations sets missingNumber and
// turns the code into fn::kNop.
constexpr std::string_view kWR = "\x01\x05";
// A required number with no word skip. For SET FIXED=80, the continuation reads "ED" and its word
// skip stops at '='. readNumber then passes the '=' and reads 80 into `count`.
constexpr std::string_view kR = "\x05";
// Set the count to the byte that follows (1), then skip the word (1). The operation byte and the
// count byte are both 1 here.
constexpr std::string_view kOn = "\x06\x01\x01";
// Sized explicitly because of the embedded zero byte. A string_view built from the literal alone
// would stop at that zero and lose the count and the word skip.
constexpr std::string_view kOff{"\x06\x00\x01", 3};
// The same shape as kOn with count 2, used by SET QUIT C, while SET QUIT N gets kOff.
constexpr std::string_view kTwo = "\x06\x02\x01";
// Count 0, then a string. K and DEFINE KEY share code 0xBA with P and DEFINE PROG, and this count
// is what tells a key definition apart.
constexpr std::string_view kKeyDefinition{"\x06\x00\x03", 3};
// Count 1, then a string: the program-definition form of code 0xBA.
constexpr std::string_view kProgramDefinition = "\x06\x01\x03";
// Count 1, skip the word, then the string. SET WORD B and SET WORD S share code 0xE3 and differ
// only in this count.
constexpr std::string_view kOnString = "\x06\x01\x01\x03";
// The count-0 form of kOnString, sized explicitly for the same zero-byte reason as kOff.
constexpr std::string_view kOffString{"\x06\x00\x01\x03", 4};
// The string is read before the optional number, so a count for SPLIT follows its string.
constexpr std::string_view kStringNumber = "\x01\x03\x04";
// The literal is split so that the 'F' of "FIL" is not taken as another digit of the hex escape
// before it. Traced through: 8 gives the length 3, the next three bytes are the letters,
// runOperations steps over all four, and the final 3 reads the string.
constexpr std::string_view kFilString = "\x08\x03" "FIL" "\x03";

// clang-format off
constexpr ParseNode kTable[] = {
    choice(Top, "ABCDEFGIKMOPQRSTW", {A, B, C, D, E, F, G, I, K, M, O, P, Q, R, S, T, W}),
    final(A, 0xF7, kW),
    final(B, 0x4E, kWS),
    choice(C, "DLO", {Cd, Cl, Co}),
    choice(Cd, {"I \0", 3}, {Cdi, CdFinal, CdFinal}),
    final(Cdi, 0x19, kWS),
    final(CdFinal, 0xCE, kS),
    choice(Cl, "EO", {Cle, Clo}),
    final(Cle, 0x3C, kW),
    continuation(Clo, "SE", CloWhich),
    choice(CloWhich, "IO", {CloI, CloO}),
    final(CloI, 0x4A, kW),
    final(CloO, 0x4B, kW),
    final(Co, 0xBE, kWS),
    choice(D, "EIO", {De, Di, Do}),
    choice(De, "EFL", {Dee, Def, Del}),
    final(Dee, 0xC6, kWS),
    continuation(Def, "INE", DefWhich),
    choice(DefWhich, "KP", {DefK, DefP}),
    continuation(DefK, "EY", DefKey),
    final(DefKey, 0xBA, kKeyDefinition),
    continuation(DefP, "ROG", DefProg),
    final(DefProg, 0xBA, kProgramDefinition),
    continuation(Del, "ETE", DelWhich),
    choice(DelWhich, "BFO", {DelB, DelF, DelO}),
    final(DelB, 0xF1, kW),
    continuation(DelF, "ILE", DelFile),
    final(DelFile, 0xCF, kS),
    final(DelO, 0x4D, kW),
    choice(Di, "RS", {Dir, Dis}),
    final(Dir, 0xE7, kWS),
    final(Dis, 0xB4, kWS),
    final(Do, 0xEE, kWS),
    choice(E, "CDNX", {Ec, Ed, En, Ex}),
    final(Ec, 0xFE, kWS),
    final(Ed, 0x49, kWS),
    final(En, 0xC5, kWS),
    final(Ex, 0x24, kWS),
    choice(F, "LU", {Fl, Fu}),
    final(Fl, 0x4C, kWN),
    continuation(Fu, "LL", Full),
    final(Full, 0x50),
    continuation(G, "ET", Get),
    final(Get, 0x49, kFilString),
    choice(I, "N", {In}),
    choice(In, "CS", {Inc, Ins}),
    final(Inc, 0x47, kWS),
    choice(Ins, "EP", {Inse, Insp}),
    final(Inse, 0xE8, kWS),
    final(Insp, 0xF3, kWS),
    final(K, 0xBA, kKeyDefinition),
    final(M, 0x80, kWN),
    choice(O, "NPT", {On, Op, Ot}),
    final(On, 0x50, kW),
    final(Op, 0x48, kWS),
    final(Ot, 0x51, kW),
    final(P, 0xBA, kProgramDefinition),
    continuation(Q, "UIT", Quit),
    final(Quit, 0x23, kS),
    choice(R, "EU", {Re, Ru}),
    choice(Re, "PST", {Rep, Res, Ret}),
    final(Rep, 0xF0, kW),
    final(Res, 0xF2, kW),
    final(Ret, 0x81, kWN),
    final(Ru, 0xB2, kWS),
    choice(S, "EHPU", {Se, Sh, Sp, Su}),
    choice(Sh, "IO", {Shi, Sho}),
    final(Shi, 0xBB, kWR),
    continuation(Sho, "W", ShowWhich),
    choice(ShowWhich, "BPS", {ShowB, ShowP, ShowS}),
    continuation(ShowS, "ETTI", ShowSet),
    final(ShowSet, 0xB3),
    continuation(ShowB, "UF", ShowBuf),
    final(ShowBuf, 0xB0),
    final(ShowP, 0xFA, kOn),
    choice(Sp, "AL", {Spa, Spl}),
    final(Spa, 0xB1, kWS),
    final(Spl, 0x4F, kStringNumber),
    final(Su, 0xC8, kWS),
    // SET: the letters after SE belong to the first word (SETA is no command).
    continuation(Se, "T", Set),
    choice(Set, "ABCEFJKLMNPQRSTUVW",
           {SetA, SetB, SetC, SetE, SetF, SetJ, SetK, SetL, SetM, SetN, SetP, SetQ, SetR, SetS, SetT, SetU, SetV, SetW}),
    final(SetA, 0xC1, kOn),
    choice(SetB, "OU", {SetBo, SetBu}),
    final(SetBo, 0x54, kOn),
    continuation(SetBu, "FFE", SetBuffe),
    choice(SetBuffe, "NR", {SetBuN, SetBuR}),
    final(SetBuN, 0x53, kOff),
    final(SetBuR, 0x53, kOn),
    choice(SetC, "ORU", {SetCo, SetCr, SetCu}),
    choice(SetCo, "LM", {SetCol, SetCom}),
    final(SetCol, 0xBF, kOn),
    final(SetCom, 0xE9, kOn),
    final(SetCr, 0xC4, kOn),
    continuation(SetCu, "T", SetCut),
    choice(SetCut, "RN", {SetCutR, SetCutN}),
    final(SetCutR, 0xEA, kOn),
    final(SetCutN, 0xEA, kOff),
    final(SetE, 0xB6, kOn),
    choice(SetF, "I", {SetFi}),
    choice(SetFi, "EX", {SetFie, SetFix}),
    final(SetFie, 0xBC, kWR),
    continuation(SetFix, "ED", SetFixed),
    final(SetFixed, 0xF5, kR),
    final(SetJ, 0xD6, kWR),
    continuation(SetK, "EYP", SetKeyp),
    choice(SetKeyp, "AN", {SetKeypA, SetKeypN}),
    final(SetKeypA, 0x04, kOn),
    final(SetKeypN, 0x04, kOff),
    continuation(SetL, "INE", SetLine),
    choice(SetLine, "SH", {SetLineS, SetLineH}),
    final(SetLineS, 0x7E, kOn),
    final(SetLineH, 0x7E, kOff),
    continuation(SetM, "ODE", SetMode),
    final(SetMode, 0x8E, kW),
    // SET NO VERIFY and SET NOVERIFY are one command.
    choice(SetN, "O", {SetNoBlank}),
    skipBlanks(SetNoBlank),
    choice(SetNo, "ABCEUV", {SetNoA, SetNoB, SetNoC, SetNoE, SetNoU, SetNoV}),
    final(SetNoA, 0xC1, kOff),
    final(SetNoB, 0x54, kOff),
    choice(SetNoC, "OR", {SetNoCo, SetNoCr}),
    choice(SetNoCo, "LM", {SetNoCol, SetNoCom}),
    final(SetNoCol, 0xBF, kOff),
    final(SetNoCom, 0xE9, kOff),
    final(SetNoCr, 0xC4, kOff),
    final(SetNoE, 0xB6, kOff),
    choice(SetNoU, "IO", {SetNoUi, SetNoUo}),
    final(SetNoUi, 0xC2, kOff),
    final(SetNoUo, 0xC3, kOff),
    choice(SetNoV, "E", {SetNoVe}),
    choice(SetNoVe, "R", {SetNoVer}),
    choice(SetNoVer, "BI", {SetNoVerb, SetNoVeri}),
    final(SetNoVerb, 0xDD, kOff),
    final(SetNoVeri, 0xAD, kOff),
    continuation(SetP, "AST", SetPast),
    choice(SetPast, "BE", {SetPastB, SetPastE}),
    final(SetPastB, 0xEF, kOn),
    final(SetPastE, 0xEF, kOff),
    continuation(SetQ, "UIT", SetQuit),
    choice(SetQuit, "CN", {SetQuitC, SetQuitN}),
    final(SetQuitC, 0xED, kTwo),
    final(SetQuitN, 0xED, kOff),
    choice(SetR, "AEG", {SetRa, SetRe, SetRg}),
    final(SetRa, 0x91, kWR),
    choice(SetRe, "CP", {SetRec, SetRep}),
    final(SetRec, 0xD5, kWR),
    continuation(SetRep, "LAC", SetReplac),
    choice(SetReplac, "MN", {SetRepM, SetRepN}),
    final(SetRepM, 0xDC, kOn),
    final(SetRepN, 0xDC, kOff),
    continuation(SetRg, "B", SetRgb),
    final(SetRgb, 0xCB, kS),
    choice(SetS, "CE", {SetSc, SetSe}),
    final(SetSc, 0xAB, kWR),
    continuation(SetSe, "ARC", SetSearc),
    choice(SetSearc, "BEGNU", {SetSeB, SetSeE, SetSeG, SetSeN, SetSeU}),
    choice(SetSeB, "EO", {SetSeBe, SetSeBo}),
    final(SetSeBe, 0xAF, kOff),
    final(SetSeBo, 0xF6, kOn),
    choice(SetSeE, "NX", {SetSeEn, SetSeEx}),
    final(SetSeEn, 0xAF, kOn),
    final(SetSeEx, 0xAE, kOn),
    final(SetSeG, 0xAE, kOff),
    final(SetSeN, 0xAE, kOff),
    final(SetSeU, 0xF6, kOff),
    final(SetT, 0xD7, kWR),
    choice(SetU, "IO", {SetUi, SetUo}),
    final(SetUi, 0xC2, kOn),
    final(SetUo, 0xC3, kOn),
    choice(SetV, "E", {SetVe}),
    choice(SetVe, "R", {SetVer}),
    choice(SetVer, "BI", {SetVerb, SetVeri}),
    final(SetVerb, 0xDD, kOn),
    final(SetVeri, 0xAD, kOn),
    choice(SetW, "IOR", {SetWi, SetWo, SetWr}),
    final(SetWi, 0xD9, kWS),
    continuation(SetWo, "RD", SetWord),
    choice(SetWord, "BS", {SetWordB, SetWordS}),
    final(SetWordB, 0xE3, kOnString),
    final(SetWordS, 0xE3, kOffString),
    final(SetWr, 0xD8, kWR),
    continuation(T, "EAC", Teac),
    final(Teac, 0xE5, kS),
    choice(W, "IR", {Wi, Wr}),
    final(Wi, 0xE7, kWS),
    final(Wr, 0xB9, kWS),
};
// clang-format on

}  // namespace

// Returns a span over the static array, so it stays valid for the life of the program, and its
// front is Top.
std::span<const ParseNode> commandParseTable() { return kTable; }

}  // namespace nib
