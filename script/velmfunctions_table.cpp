// The built-in function table: one row per slot, in number order (the
// number in the comment).  Columns: name, parameter codes, conversion codes,
// parameter text.  The conversion codes differ from the parameter codes in
// five slots (RemoveBuildingShapeFromArea, GetUnitsNearUnit,
// PlaySoundXYLoop, ComCraneBuild, AddComCraneBuild).
#include "script/velmfunctions.h"

namespace script {

namespace {

// The position of a row is its number: index i is built-in i + 1, and the trailing comments are
// not checked by anything. Adding or removing a row in the middle would shift every later built-in
// away from the number its routine is entered under, as with SetTag at 109. Too many rows do not
// compile, but too few do: the missing slots would hold null pointers, and build_fce_list reads
// through each name. That is why the empty slot has "" in all columns and not null.
constexpr std::array<tvelm_fce, kVelmFunctionCount> kTable = {{
    {"Replace", "li-", "li-", "list : list; index : integer; item : varies"},  // 1
    {"Insert", "li-", "li-", "list : list; index : integer; item : varies"},  // 2
    {"Delete", "li", "li", "Delete"},  // 3
    {"ExclusiveOn", "", "", ""},  // 4
    {"ExclusiveOff", "", "", ""},  // 5
    {"DialogueOn", "", "", ""},  // 6
    {"DialogueOff", "", "", ""},  // 7
    {"InGameOn", "", "", ""},  // 8
    {"InGameOff", "", "", ""},  // 9
    {"Randomize", "", "", ""},  // 10
    {"RandomizeAll", "", "", ""},  // 11
    {"Rand", "ii", "ii", "min : integer; max : integer"},  // 12
    {"Prob", "i", "i", "percentage : integer"},  // 13
    {"MultiRand", "iii", "iii", "min : integer; max : integer; n : integer"},  // 14
    {"RandHex", "b", "b", "border : boolean"},  // 15
    {"RandHexArea", "ib", "ib", "area : integer; border : boolean"},  // 16
    {"RandHexXYR", "iiib", "iiib", "x : integer; y : integer; r : integer; border : boolean"},  // 17
    {"InitUc", "", "", ""},  // 18
    {"InitHc", "", "", ""},  // 19
    {"InitVc", "", "", ""},  // 20
    {"InitBc", "", "", ""},  // 21
    {"SaveForQuickRestart", "", "", ""},  // 22
    {"OpenCampaignFile", "s", "s", "fname : string"},  // 23
    {"SaveCampaignFile", "s", "s", "fname : string"},  // 24
    {"NewCharacter", "s", "s", "ident : string"},  // 25
    {"PrepareNewCharacter", "s", "s", "ident : string"},  // 26
    {"TestVariable", "s", "s", "ident : string"},  // 27
    {"TestCharacters", "s", "s", "ident : string"},  // 28
    {"CheckCharacterSet", "s", "s", "ident : string"},  // 29
    {"LoadVariable", "s-", "s-", "ident : string; default : varies"},  // 30
    {"CreateCharacterSet", "s", "s", "ident : string"},  // 31
    {"CreateOneCharacterFromSet", "si", "si", "ident : string; index : integer"},  // 32
    {"CreateOneCharacterFromSetWithClass", "sii", "sii", "ident : string; index : integer; class : integer"},  // 33
    {"CreateCharacter", "s", "s", "ident : string"},  // 34
    {"CreateCharacterWithClass", "si", "si", "ident : string; class : integer"},  // 35
    {"PrepareOneCharacterFromSet", "si", "si", "ident : string; index : integer"},  // 36
    {"PrepareCharacter", "s", "s", "ident : string"},  // 37
    {"SaveCharacters", "ls", "ls", "humans : list; ident : string"},  // 38
    {"SaveVariable", "-s", "-s", "value : varies; ident : string"},  // 39
    {"DeleteCharacters", "s", "s", "ident : string"},  // 40
    {"DeleteVariable", "s", "s", "ident : string"},  // 41
    {"CharacterSelection", "siill", "siill", "ident : string; min : integer; max : integer; units : list; classes : list"},  // 42
    {"RewardPeople", "l", "l", "humans : list"},  // 43
    {"CreateHuman", "", "", ""},  // 44
    {"CreateVehicle", "", "", ""},  // 45
    {"CreateBuilding", "", "", ""},  // 46
    {"CreateAndPlaceBuildingXYD", "iii", "iii", "x : integer; y : integer; direction : integer"},  // 47
    {"PlaceUnitXY", "iiib", "iiib", "unit : integer; x : integer; y : integer; use_materialisation : boolean"},  // 48
    {"PlaceUnitArea", "iib", "iib", "unit : integer; area : integer; use_materialisation : boolean"},  // 49
    {"PlaceUnitXYR", "iiiib", "iiiib", "unit : integer; x : integer; y : integer; radius : integer; use_materialisation:boolean"},  // 50
    {"PlaceUnitAnywhere", "ib", "ib", "unit : integer; use_materialisation:boolean"},  // 51
    {"PlaceHumanInUnit", "ii", "ii", "human : integer; unit : integer"},  // 52
    {"LinkVehicleToHuman", "ii", "ii", "vehicle : integer; human : integer"},  // 53
    {"CreateCratesXY", "iiib", "iiib", "amount : integer; x : integer; y : integer; materialisation : boolean"},  // 54
    {"CreateCratesArea", "iib", "iib", "amount : integer; area : integer; materialisation : boolean"},  // 55
    {"CreateCratesXYR", "iiiib", "iiiib", "amount : integer; x : integer; y : integer; radius : integer; materialisation : boolean"},  // 56
    {"CreateCratesAnywhere", "ib", "ib", "amount : integer; materialisation : boolean"},  // 57
    {"CreateResourcesXY", "iiiib", "iiiib", "type : integer; amount : integer; x : integer; y : integer; materialisation : boolean"},  // 58
    {"CreateResourcesArea", "iiib", "iiib", "type : integer; amount : integer; area : integer; materialisation : boolean"},  // 59
    {"CreateResourcesXYR", "iiiiib", "iiiiib", "type : integer; amount : integer; x : integer; y : integer; radius : integer; materialisation : boolean"},  // 60
    {"CreateResourcesAnywhere", "iib", "iib", "type : integer; amount : integer; materialisation : boolean"},  // 61
    {"CreateDepositXY", "iii", "iii", "x : integer; y : integer; type : integer"},  // 62
    {"RemoveDepositXY", "ii", "ii", "x : integer; y : integer"},  // 63
    {"RemoveUnit", "i", "i", "unit : integer"},  // 64
    {"DestroyUnit", "i", "i", "unit : integer"},  // 65
    {"KillUnit", "i", "i", "unit : integer"},  // 66
    {"Wait", "i", "i", "ticks : integer"},  // 67
    {"DWait", "i", "i", "ticks : integer"},  // 68
    {"FilterAllUnits", "l", "l", "filter : list"},  // 69
    {"FilterUnitsInArea", "il", "il", "area : integer; filter : list"},  // 70
    {"FilterUnitsExceptArea", "il", "il", "area : integer; filter : list"},  // 71
    {"UnitFilter", "ll", "ll", "units : list; filter : list"},  // 72
    {"NearestUnitToXY", "lii", "lii", "units : list; x : integer; y : integer"},  // 73
    {"NearestUnitToUnit", "li", "li", "units : list; unit : integer"},  // 74
    {"AllNearestUnitToUnit", "li", "li", "units : list; unit : integer"},  // 75
    {"SortListByListAsc", "--", "--", "items : list; values : list"},  // 76
    {"SortListByListDesc", "--", "--", "items : list; values : list"},  // 77
    {"WorstFromListByList", "--", "--", "items : list; values : list"},  // 78
    {"BestFromListByList", "--", "--", "items : list; values : list"},  // 79
    {"SetAttitude", "iiib", "iiib", "fromside : integer; toside : integer; attitude : integer; symetric : boolean"},  // 80
    {"GetAttitude", "ii", "ii", "fromside : integer; toside : integer"},  // 81
    {"SetAlliedVictory", "ib", "ib", "side : integer; state : boolean"},  // 82
    {"GetAlliedVictory", "i", "i", "side : integer"},  // 83
    {"CenterOnXY", "ii", "ii", "x : integer; y : integer"},  // 84
    {"CenterOnUnits", "l", "l", "units : list"},  // 85
    {"CenterNowOnXY", "ii", "ii", "x : integer; y : integer"},  // 86
    {"CenterNowOnUnits", "l", "l", "units : list"},  // 87
    {"Say", "is", "is", "unit : integer; ident : string"},  // 88
    {"SayNoFace", "is", "is", "unit : integer; ident : string"},  // 89
    {"SayNoName", "is", "is", "unit : integer; ident : string"},  // 90
    {"ForceSay", "is", "is", "unit : integer; ident : string"},  // 91
    {"ForceSayNoName", "is", "is", "unit : integer; ident : string"},  // 92
    {"ForceSayNoFace", "is", "is", "unit : integer; ident : string"},  // 93
    {"SayRadio", "is", "is", "unit : integer; ident : string"},  // 94
    {"SayRadioNoName", "is", "is", "unit : integer; ident : string"},  // 95
    {"SayEffect", "s", "s", "ident : string"},  // 96
    {"Query", "s", "s", "ident : string"},  // 97
    {"SelectiveQuery", "sl", "sl", "ident : string; list : list"},  // 98
    {"BuildQuery", "sl", "sl", "question : string; answers : list"},  // 99
    {"Msg", "s", "s", "message : string"},  // 100
    {"AddMedal", "si", "si", "ident : string; number : integer"},  // 101
    {"GiveMedals", "s", "s", "ident : string"},  // 102
    {"YouWin", "", "", ""},  // 103
    {"YouLost", "s", "s", "ident : string"},  // 104
    {"YouDidSomethingExtraordinary", "", "", ""},  // 105
    {"YouWinInMultiplayer", "", "", ""},  // 106
    {"YouLostInMultiplayer", "", "", ""},  // 107
    {"MultiplayerSideAlive", "i", "i", "side : integer"},  // 108
    {"SetTag", "ii", "ii", "index : integer; value : integer"},  // 109
    {"GetTag", "i", "i", "index : integer"},  // 110
    {"ComMoveXY", "lii", "lii", "units : list; x : integer; y : integer"},  // 111
    {"ComMoveUnit", "li", "li", "units : list; unit : integer"},  // 112
    {"ComMoveToArea", "li", "li", "units : list; area : integer"},  // 113
    {"ComAgressiveMove", "lii", "lii", "units : list; x : integer; y : integer"},  // 114
    {"ComAttackUnit", "li", "li", "units : list; un : integer"},  // 115
    {"ComAttackPlace", "lii", "lii", "units : list; x : integer; y : integer"},  // 116
    {"ComCollect", "lii", "lii", "units : list; x : integer; y : integer"},  // 117
    {"ComTurnXY", "lii", "lii", "units : list; x : integer; y : integer"},  // 118
    {"ComTurnUnit", "li", "li", "units : list; un : integer"},  // 119
    {"ComEnterUnit", "li", "li", "units : list; unit_to_enter : integer"},  // 120
    {"ComExitVehicle", "l", "l", "units : list"},  // 121
    {"ComExitBuilding", "l", "l", "units : list"},  // 122
    {"ComChangeProfession", "li", "li", "units : list; new_profession : integer"},  // 123
    {"ComResearch", "li", "li", "labs : list; tech_id : integer"},  // 124
    {"ComConstruct", "liiii", "liiii", "factories : list; chassis : integer; engine : integer; control : integer; weapon : integer"},  // 125
    {"ComPause", "l", "l", "units : list"},  // 126
    {"ComCancel", "l", "l", "units : list"},  // 127
    {"ComHeal", "li", "li", "scientists : list; unit : integer"},  // 128
    {"ComRepairVehicle", "li", "li", "mechanics : list; vehicle : integer"},  // 129
    {"ComRepairBuilding", "li", "li", "units : list; building : integer"},  // 130
    {"ComTameXY", "lii", "lii", "units : list; x : integer; y : integer"},  // 131
    {"ComPlaceDelayedCharge", "liii", "liii", "units : list; x : integer; y : integer; target : integer"},  // 132
    {"ComPlaceRemoteCharge", "liii", "liii", "units : list; x : integer; y : integer; target : integer"},  // 133
    {"ComFireExplosives", "l", "l", "units : list"},  // 134
    {"ComLinkTo", "li", "li", "vehicles : list; human : integer"},  // 135
    {"ComUnlink", "l", "l", "vehicles : list"},  // 136
    {"ComCrawl", "l", "l", "units : list"},  // 137
    {"ComWalk", "l", "l", "units : list"},  // 138
    {"ComFree", "l", "l", "units : list"},  // 139
    {"ComHold", "l", "l", "units : list"},  // 140
    {"ComStop", "l", "l", "units : list"},  // 141
    {"ComWait", "li", "li", "units : list; time : integer"},  // 142
    {"ComRemember", "l", "l", "units : list"},  // 143
    {"ComReturn", "l", "l", "units : list"},  // 144
    {"ComBuild", "liiii", "liiii", "units : list; building_kind : integer; x : integer; y : integer; direction : integer"},  // 145
    {"ComUpgrade", "l", "l", "units : list"},  // 146
    {"ComUpgradeLab", "li", "li", "labs : list; labtype : integer"},  // 147
    {"ComPlaceWeapon", "li", "li", "buildings : list; weapon_kind : integer"},  // 148
    {"ComAnim", "li", "li", "units : list; atype : integer"},  // 149
    {"ComRefuel", "li", "li", "units : list; un : integer"},  // 150
    {"ComTransport", "lii", "lii", "units : list; un : integer; mattype : integer"},  // 151
    {"ComInvisible", "l", "l", "units : list"},  // 152
    {"ComSpaceShift", "lii", "lii", "units : list; x : integer; y : integer"},  // 153
    {"ComTimeShift", "lii", "lii", "units : list; x : integer; y : integer"},  // 154
    {"ComHack", "li", "li", "units : list; un : integer"},  // 155
    {"ComTeleportExit", "liii", "liii", "units : list; x : integer; y : integer; building : integer"},  // 156
    {"ComHiddenCamera", "lii", "lii", "units : list; x : integer; y : integer"},  // 157
    {"ComContaminate", "lii", "lii", "units : list; x : integer; y : integer"},  // 158
    {"ComUnload", "l", "l", "units : list"},  // 159
    {"ComGet", "lii", "lii", "units : list; x : integer; y : integer"},  // 160
    {"ComGive", "li", "li", "units : list; un : integer"},  // 161
    {"ComCarabine", "l", "l", "units : list"},  // 162
    {"ComSabre", "l", "l", "units : list"},  // 163
    {"ComVelmEvent", "li", "li", "units : list; number : integer"},  // 164
    {"ComStand", "l", "l", "units : list"},  // 165
    {"ComAttackSoporific", "li", "li", "units : list; un : integer"},  // 166
    {"ComDismantle", "li", "li", "units : list; un : integer"},  // 167
    {"ComRecycle", "li", "li", "units : list; un : integer"},  // 168
    {"ComLinkToBase", "li", "li", "units : list; un : integer"},  // 169
    {"ComBuildBehemoth", "liiii", "liiii", "units : list; building_kind : integer; x : integer; y : integer; direction : integer"},  // 170
    {"AddComMoveXY", "lii", "lii", "units : list; x : integer; y : integer"},  // 171
    {"AddComMoveUnit", "li", "li", "units : list; target : integer"},  // 172
    {"AddComMoveToArea", "li", "li", "units : list; area : integer"},  // 173
    {"AddComAgressiveMove", "lii", "lii", "units : list; x : integer; y : integer"},  // 174
    {"AddComAttackUnit", "li", "li", "units : list; target : integer"},  // 175
    {"AddComAttackPlace", "lii", "lii", "units : list; x : integer; y : integer"},  // 176
    {"AddComCollect", "lii", "lii", "units : list; x : integer; y : integer"},  // 177
    {"AddComTurnXY", "lii", "lii", "units : list; x : integer; y : integer"},  // 178
    {"AddComTurnUnit", "li", "li", "units : list; target : integer"},  // 179
    {"AddComEnterUnit", "li", "li", "units : list; target : integer"},  // 180
    {"AddComExitVehicle", "l", "l", "units : list"},  // 181
    {"AddComExitBuilding", "l", "l", "units : list"},  // 182
    {"AddComChangeProfession", "li", "li", "units : list; new_profession : integer"},  // 183
    {"AddComResearch", "li", "li", "labs : list; tech_id : integer"},  // 184
    {"AddComConstruct", "liiii", "liiii", "factories : list; chassis : integer; engine : integer; control : integer; weapon : integer"},  // 185
    {"AddComPause", "l", "l", "units : list"},  // 186
    {"AddComCancel", "l", "l", "units : list"},  // 187
    {"AddComHeal", "li", "li", "scientists : list; target : integer"},  // 188
    {"AddComRepairVehicle", "li", "li", "mechanics : list; target : integer"},  // 189
    {"AddComRepairBuilding", "li", "li", "units : list; building : integer"},  // 190
    {"AddComTameXY", "lii", "lii", "units : list; x : integer; y : integer"},  // 191
    {"AddComPlaceDelayedCharge", "liii", "liii", "units : list; x : integer; y : integer; target : integer"},  // 192
    {"AddComPlaceRemoteCharge", "liii", "liii", "units : list; x : integer; y : integer; target : integer"},  // 193
    {"AddComFireExplosives", "l", "l", "units : list"},  // 194
    {"AddComLinkTo", "li", "li", "vehicles : list; human : integer"},  // 195
    {"AddComUnlink", "l", "l", "vehicles : list"},  // 196
    {"AddComCrawl", "l", "l", "units : list"},  // 197
    {"AddComWalk", "l", "l", "units : list"},  // 198
    {"AddComFree", "l", "l", "units : list"},  // 199
    {"AddComHold", "l", "l", "units : list"},  // 200
    {"AddComStop", "l", "l", "units : list"},  // 201
    {"AddComWait", "li", "li", "units : list; time : integer"},  // 202
    {"AddComRemember", "l", "l", "units : list"},  // 203
    {"AddComReturn", "l", "l", "units : list"},  // 204
    {"AddComBuild", "liiii", "liiii", "units : list; building_kind : integer; x : integer; y : integer; direction : integer"},  // 205
    {"AddComUpgrade", "l", "l", "units : list"},  // 206
    {"AddComUpgradeLab", "li", "li", "labs : list; labtype : integer"},  // 207
    {"AddComPlaceWeapon", "li", "li", "buildings : list; weapon_kind : integer"},  // 208
    {"AddComAnim", "li", "li", "units : list; atype : integer"},  // 209
    {"AddComRefuel", "li", "li", "units : list; un : integer"},  // 210
    {"AddComTransport", "lii", "lii", "units : list; building : integer; mattype : integer"},  // 211
    {"AddComInvisible", "l", "l", "units : list"},  // 212
    {"AddComSpaceShift", "lii", "lii", "units : list; x : integer; y : integer"},  // 213
    {"AddComTimeShift", "lii", "lii", "units : list; x : integer; y : integer"},  // 214
    {"AddComHack", "li", "li", "units : list; un : integer"},  // 215
    {"AddComTeleportExit", "liii", "liii", "units : list; x : integer; y : integer; un : integer"},  // 216
    {"AddComHiddenCamera", "lii", "lii", "units : list; x : integer; y : integer"},  // 217
    {"AddComContaminate", "lii", "lii", "units : list; x : integer; y : integer"},  // 218
    {"AddComUnload", "l", "l", "units : list"},  // 219
    {"AddComGet", "lii", "lii", "units : list; x : integer; y : integer"},  // 220
    {"AddComGive", "li", "li", "units : list; un : integer"},  // 221
    {"AddComCarabine", "l", "l", "units : list"},  // 222
    {"AddComSabre", "l", "l", "units : list"},  // 223
    {"AddComVelmEvent", "li", "li", "units : list; number : integer"},  // 224
    {"AddComStand", "l", "l", "units : list"},  // 225
    {"AddComAttackSoporific", "li", "li", "units : list; un : integer"},  // 226
    {"AddComDismantle", "li", "li", "units : list; un : integer"},  // 227
    {"AddComRecycle", "li", "li", "units : list; un : integer"},  // 228
    {"AddComLinkToBase", "li", "li", "units : list; un : integer"},  // 229
    {"AddComBuildBehemoth", "liiii", "liiii", "units : list; building_kind : integer; x : integer; y : integer; direction : integer"},  // 230
    {"SetRememberedX", "ii", "ii", "unit : integer; value : integer"},  // 231
    {"SetRememberedY", "ii", "ii", "unit : integer; value : integer"},  // 232
    {"SetDir", "ii", "ii", "unit : integer; direction : integer"},  // 233
    {"SetLives", "li", "li", "units : list; value : integer"},  // 234
    {"SetSide", "li", "li", "units : list; value : integer"},  // 235
    {"SetSideBase", "ii", "ii", "base : integer; value : integer"},  // 236
    {"SetSkill", "lii", "lii", "units : list; skill : integer; value : integer"},  // 237
    {"GiveSkillBonus", "lii", "lii", "units : list; skill : integer; value : integer"},  // 238
    {"SetAttr", "lii", "lii", "units : list; attribute : integer; value : integer"},  // 239
    {"SetFuel", "li", "li", "units : list; percent : integer"},  // 240
    {"SetBLevel", "li", "li", "units : list; blevel : integer"},  // 241
    {"SetMark", "li", "li", "units : list; mark : integer"},  // 242
    {"TeleportExit", "iii", "iii", "TeleportExit"},  // 243
    {"HiddenCamera", "iii", "iii", "HiddenCamera"},  // 244
    {"SetLastMission", "li", "li", "SetLastMission"},  // 245
    {"GiveMissionExperience", "li", "li", "GiveMissionExperience"},  // 246
    {"GetType", "i", "i", "GetType"},  // 247
    {"GetNation", "i", "i", "GetNation"},  // 248
    {"GetIdent", "i", "i", "GetIdent"},  // 249
    {"GetX", "i", "i", "GetX"},  // 250
    {"GetY", "i", "i", "GetY"},  // 251
    {"GetRememberedX", "i", "i", "GetRememberedX"},  // 252
    {"GetRememberedY", "i", "i", "GetRememberedY"},  // 253
    {"GetDir", "i", "i", "GetDir"},  // 254
    {"GetSide", "i", "i", "GetSide"},  // 255
    {"GetLives", "l", "l", "GetLives"},  // 256
    {"GetClass", "i", "i", "GetClass"},  // 257
    {"GetSex", "i", "i", "GetSex"},  // 258
    {"GetSkill", "li", "li", "GetSkill"},  // 259
    {"GetAttr", "li", "li", "GetAttr"},  // 260
    {"GetFuel", "l", "l", "GetFuel"},  // 261
    {"GetEngine", "i", "i", "GetEngine"},  // 262
    {"GetControl", "i", "i", "GetControl"},  // 263
    {"GetWeapon", "i", "i", "GetWeapon"},  // 264
    {"GetChassis", "i", "i", "GetChassis"},  // 265
    {"GetBType", "i", "i", "GetBType"},  // 266
    {"GetBLevel", "i", "i", "GetBLevel"},  // 267
    {"GetLabKind", "ii", "ii", "GetLabKind"},  // 268
    {"GetBWeapon", "i", "i", "GetBWeapon"},  // 269
    {"GetExtPositions", "i", "i", "GetExtPositions"},  // 270
    {"GetMark", "i", "i", "GetMark"},  // 271
    {"ShiftX", "iii", "iii", "ShiftX"},  // 272
    {"ShiftY", "iii", "iii", "ShiftY"},  // 273
    {"GetBase", "i", "i", "GetBase"},  // 274
    {"GetResourceType", "ii", "ii", "GetResourceType"},  // 275
    {"AddResourceType", "iii", "iii", "AddResourceType"},  // 276
    {"SetResourceType", "iii", "iii", "SetResourceType"},  // 277
    {"GetEnergy", "i", "i", "GetEnergy"},  // 278
    {"GetResources", "i", "i", "GetResources"},  // 279
    {"CanCarry", "i", "i", "CanCarry"},  // 280
    {"Carry", "i", "i", "Carry"},  // 281
    {"CanCarryNext", "i", "i", "CanCarryNext"},  // 282
    {"GetResourceTypeXY", "ii", "ii", "GetResourceTypeXY"},  // 283
    {"GetResourceAmountXY", "ii", "ii", "GetResourceAmountXY"},  // 284
    {"ChangeResourceAmountXY", "iii", "iii", "ChangeResourceAmountXY"},  // 285
    {"EraseResourceArea", "ii", "ii", "EraseResourceArea"},  // 286
    {"GetResourceArea", "ii", "ii", "GetResourceArea"},  // 287
    {"GetCargoType", "l", "l", "GetCargoType"},  // 288
    {"GetCargo", "li", "li", "GetCargo"},  // 289
    {"SetCargo", "lii", "lii", "SetCargo"},  // 290
    {"AddCargo", "lii", "lii", "AddCargo"},  // 291
    {"See", "ii", "ii", "See"},  // 292
    {"SeeXY", "iii", "iii", "SeeXY"},  // 293
    {"SeeArea", "ii", "ii", "SeeArea"},  // 294
    {"GetFreeMode", "i", "i", "GetFreeMode"},  // 295
    {"GetDistUnits", "ii", "ii", "GetDistUnits"},  // 296
    {"GetDistUnitXY", "iii", "iii", "GetDistUnitXY"},  // 297
    {"GetDistXY", "iiii", "iiii", "GetDistXY"},  // 298
    {"GetDistUnitArea", "ii", "ii", "GetDistUnitArea"},  // 299
    {"IsLive", "i", "i", "IsLive"},  // 300
    {"IsDead", "i", "i", "IsDead"},  // 301
    {"IsOK", "i", "i", "IsOK"},  // 302
    {"IsDying", "i", "i", "IsDying"},  // 303
    {"IsConstructed", "i", "i", "IsConstructed"},  // 304
    {"IsPlaced", "i", "i", "IsPlaced"},  // 305
    {"IsSelected", "l", "l", "IsSelected"},  // 306
    {"IsAt", "iii", "iii", "IsAt"},  // 307
    {"IsInArea", "ii", "ii", "IsInArea"},  // 308
    {"InArea", "iii", "iii", "InArea"},  // 309
    {"IsInUnit", "i", "i", "IsInUnit"},  // 310
    {"IsDrivenBy", "i", "i", "IsDrivenBy"},  // 311
    {"IsControledBy", "i", "i", "IsControledBy"},  // 312
    {"UnitsInside", "i", "i", "UnitsInside"},  // 313
    {"HasTask", "i", "i", "HasTask"},  // 314
    {"IsBusy", "i", "i", "IsBusy"},  // 315
    {"IsIdle", "i", "i", "IsIdle"},  // 316
    {"IsTamedBy", "i", "i", "IsTamedBy"},  // 317
    {"Crawls", "l", "l", "Crawls"},  // 318
    {"WantsToAttack", "i", "i", "WantsToAttack"},  // 319
    {"Attacks", "i", "i", "Attacks"},  // 320
    {"GetTech", "ii", "ii", "GetTech"},  // 321
    {"SetTech", "iii", "iii", "SetTech"},  // 322
    {"GetRestrict", "ii", "ii", "GetRestrict"},  // 323
    {"SetRestrict", "iib", "iib", "SetRestrict"},  // 324
    {"Researched", "ii", "ii", "Researched"},  // 325
    {"GetTechProgress", "ii", "ii", "GetTechProgress"},  // 326
    {"SetTechProgress", "iii", "iii", "SetTechProgress"},  // 327
    {"GetWorkingProgress", "l", "l", "GetWorkingProgress"},  // 328
    {"SetWorkingProgress", "li", "li", "SetWorkingProgress"},  // 329
    {"PlaceSeeing", "iiii", "iiii", "PlaceSeeing"},  // 330
    {"RemoveSeeing", "iii", "iii", "RemoveSeeing"},  // 331
    {"RevealFogArea", "ii", "ii", "RevealFogArea"},  // 332
    {"HideArea", "ii", "ii", "HideArea"},  // 333
    {"ShowArea", "ii", "ii", "ShowArea"},  // 334
    {"ResetFog", "", "", "ResetFog"},  // 335
    {"SetClass", "li", "li", "SetClass"},  // 336
    {"ChangeMissionObjectives", "s", "s", "ChangeMissionObjectives"},  // 337
    {"HintSpec", "si", "si", "HintSpec"},  // 338
    {"Hint", "s", "s", "Hint"},  // 339
    {"ChangeMap", "ss", "ss", "ChangeMap"},  // 340
    {"ExitGame", "", "", "ExitGame"},  // 341
    {"GetSideFog", "i", "i", "GetSideFog"},  // 342
    {"ChangeSideFog", "ii", "ii", "ChangeSideFog"},  // 343
    {"FogOff", "i", "i", "FogOff"},  // 344
    {"BuildingsInProgress", "i", "i", "BuildingsInProgress"},  // 345
    {"ReplaceEnvironment", "iiii", "iiii", "ReplaceEnvironment"},  // 346
    {"RemoveEnvironment", "ii", "ii", "RemoveEnvironment"},  // 347
    {"RemoveEnvironmentWithoutRebuild", "ii", "ii", "RemoveEnvironmentWithoutRebuild"},  // 348
    {"PlaceEnvironment", "iiii", "iiii", "PlaceEnvironment"},  // 349
    {"PlaceRandEnvironment", "iii", "iii", "PlaceRandEnvironment"},  // 350
    {"IsEnvironment", "ii", "ii", "IsEnvironment"},  // 351
    {"PlaceTreesToArea", "iliii", "iliii", "PlaceTreesToArea"},  // 352
    {"ListEnvironmentArea", "i", "i", "ListEnvironmentArea"},  // 353
    {"PlaceEnvironmentList", "l", "l", "PlaceEnvironmentList"},  // 354
    {"RemoveEnvironmentArea", "i", "i", "RemoveEnvironmentArea"},  // 355
    {"VeverovoRocket", "iii-", "iii-", "VeverovoRocket"},  // 356
    {"PrepareVeverovoRocket", "", "", "PrepareVeverovoRocket"},  // 357
    {"VeverovoExplosion", "ii", "ii", "VeverovoExplosion"},  // 358
    {"DebugLog", "-", "-", "DebugLog"},  // 359
    {"DebugLogAll", "", "", "DebugLogAll"},  // 360
    {"MultiplayerCRC", "", "", "MultiplayerCRC"},  // 361
    {"GetGraphicsGamma", "", "", "GetGraphicsGamma"},  // 362
    {"SetGraphicsGamma", "i", "i", "SetGraphicsGamma"},  // 363
    {"GetGraphicsBrightness", "", "", "GetGraphicsBrightness"},  // 364
    {"SetGraphicsBrightness", "i", "i", "SetGraphicsBrightness"},  // 365
    {"PlaySoundXY", "iis", "iis", "PlaySoundXY"},  // 366
    {"StopMusic", "", "", "StopMusic"},  // 367
    {"PlayMusic", "s", "s", "PlayMusic"},  // 368
    {"PlayMusicNoLoop", "s", "s", "PlayMusicNoLoop"},  // 369
    {"AddMusic", "s", "s", "AddMusic"},  // 370
    {"InsertMusic", "s", "s", "InsertMusic"},  // 371
    {"MusicIsPlaying", "", "", "MusicIsPlaying"},  // 372
    {"PrepareAttr", "i", "i", "PrepareAttr"},  // 373
    {"PrepareClassSkills", "ii", "ii", "PrepareClassSkills"},  // 374
    {"PrepareSoldierSkills", "i", "i", "PrepareSoldierSkills"},  // 375
    {"PrepareEngineerSkills", "i", "i", "PrepareEngineerSkills"},  // 376
    {"PrepareMechanicSkills", "i", "i", "PrepareMechanicSkills"},  // 377
    {"PrepareScientistSkills", "i", "i", "PrepareScientistSkills"},  // 378
    {"PrepareCustomSkills", "l", "l", "PrepareCustomSkills"},  // 379
    {"PrepareHuman", "iii", "iii", "PrepareHuman"},  // 380
    {"PrepareSoldier", "ii", "ii", "PrepareSoldier"},  // 381
    {"PrepareEngineer", "ii", "ii", "PrepareEngineer"},  // 382
    {"PrepareMechanic", "ii", "ii", "PrepareMechanic"},  // 383
    {"PrepareScientist", "ii", "ii", "PrepareScientist"},  // 384
    {"WaitForMc", "i", "i", "WaitForMc"},  // 385
    {"ExistMc", "i", "i", "ExistMc"},  // 386
    {"KillMc", "i", "i", "KillMc"},  // 387
    {"GetUnitMc", "i", "i", "GetUnitMc"},  // 388
    {"GetMcUnits", "i", "i", "GetMcUnits"},  // 389
    {"AddMcUnits", "il", "il", "AddMcUnits"},  // 390
    {"RemoveMcUnits", "il", "il", "RemoveMcUnits"},  // 391
    {"ClearMcUnits", "i", "i", "ClearMcUnits"},  // 392
    {"GetMcUnitsSpec", "ii", "ii", "GetMcUnitsSpec"},  // 393
    {"AddMcUnitsSpec", "ili", "ili", "AddMcUnitsSpec"},  // 394
    {"RemoveMcUnitsSpec", "ili", "ili", "RemoveMcUnitsSpec"},  // 395
    {"ClearMcUnitsSpec", "ii", "ii", "ClearMcUnitsSpec"},  // 396
    {"McBase", "illlll", "illlll", "McBase"},  // 397
    {"McMove", "illl", "illl", "McMove"},  // 398
    {"McRegistry", "il", "il", "McRegistry"},  // 399
    {"McRegistryChangeOptions", "il", "il", "McRegistryChangeOptions"},  // 400
    {"McDefend", "iill", "iill", "McDefend"},  // 401
    {"McAttack", "iill", "iill", "McAttack"},  // 402
    {"McPatrol", "iill", "iill", "McPatrol"},  // 403
    {"McSkirmish", "ill", "ill", "McSkirmish"},  // 404
    {"McSSetPosList", "il", "il", "McSSetPosList"},  // 405
    {"McSAddVehicles", "illlli", "illlli", "McSAddVehicles"},  // 406
    {"McSChangeVehicles", "iilllli", "iilllli", "McSChangeVehicles"},  // 407
    {"McSAddFortification", "ill", "ill", "McSAddFortification"},  // 408
    {"McSChangeFortification", "iill", "iill", "McSChangeFortification"},  // 409
    {"McSSetStrategy", "il", "il", "McSSetStrategy"},  // 410
    {"McSGetVehList", "ii", "ii", "McSGetVehList"},  // 411
    {"McSParking", "ilb", "ilb", "McSParking"},  // 412
    {"McSConditionalStrategyFilter", "l", "l", "McSConditionalStrategyFilter"},  // 413
    {"McRepair", "illl", "illl", "McRepair"},  // 414
    {"McWithdraw", "iill", "iill", "McWithdraw"},  // 415
    {"McCustom", "il", "il", "McCustom"},  // 416
    {"GetBuildList", "-", "-", "GetBuildList"},  // 417
    {"SetBattleFlag", "iiil", "iiil", "SetBattleFlag"},  // 418
    {"KillBattleFlag", "i", "i", "KillBattleFlag"},  // 419
    {"FindBattleFlag", "ii", "ii", "FindBattleFlag"},  // 420
    {"GetBattleFlagSide", "i", "i", "GetBattleFlagSide"},  // 421
    {"ChangeBattleFlagSide", "ii", "ii", "ChangeBattleFlagSide"},  // 422
    {"ChangeBattleFlagOptions", "il", "il", "ChangeBattleFlagOptions"},  // 423
    {"SetAreaMapShow", "ii", "ii", "SetAreaMapShow"},  // 424
    {"MoveAreaXY", "iii", "iii", "MoveAreaXY"},  // 425
    {"GetMultiplayerSetting", "i", "i", "GetMultiplayerSetting"},  // 426
    {"RaiseVelmEvent", "i", "i", "RaiseVelmEvent"},  // 427
    {"HexInfo", "ii", "ii", "HexInfo"},  // 428
    {"SendVeverovoRocket", "ii", "ii", "SendVeverovoRocket"},  // 429
    {"CanBeResearched", "ii", "ii", "CanBeResearched"},  // 430
    {"PlaceWeaponTurret", "ii", "ii", "PlaceWeaponTurret"},  // 431
    {"UnitsLinked", "i", "i", "UnitsLinked"},  // 432
    {"FindMaxSkill", "li", "li", "FindMaxSkill"},  // 433
    {"FindMaxSkill2", "li", "li", "FindMaxSkill2"},  // 434
    {"GetListOfCratesInArea", "i", "i", "GetListOfCratesInArea"},  // 435
    {"GetUnitActivity", "i", "i", "GetUnitActivity"},  // 436
    {"GetTaskList", "i", "i", "GetTaskList"},  // 437
    {"GetUnitNumber", "ii", "ii", "GetUnitNumber"},  // 438
    {"FindNearestPoint", "lii", "lii", "FindNearestPoint"},  // 439
    {"GetResourceVisibility", "iii", "iii", "GetResourceVisibility"},  // 440
    {"SetResourceVisibility", "iii", "iii", "SetResourceVisibility"},  // 441
    {"GetListOfResourcesInArea", "i", "i", "GetListOfResourcesInArea"},  // 442
    {"FindMinSkill", "li", "li", "FindMinSkill"},  // 443
    {"CopyTasks", "ii", "ii", "CopyTasks"},  // 444
    {"AddCopyTasks", "ii", "ii", "AddCopyTasks"},  // 445
    {"SetTaskList", "il", "il", "SetTaskList"},  // 446
    {"AddTaskList", "il", "il", "AddTaskList"},  // 447
    {"CanBeConstructed", "iiiii", "iiiii", "CanBeConstructed"},  // 448
    {"CostOfVehicle", "iiii", "iiii", "CostOfVehicle"},  // 449
    {"CostOfBuilding", "ii", "ii", "CostOfBuilding"},  // 450
    {"CostOfWeapon", "i", "i", "CostOfWeapon"},  // 451
    {"SeeGreyArea", "ii", "ii", "SeeGreyArea"},  // 452
    {"MineExplosion", "iii", "iii", "MineExplosion"},  // 453
    {"PlaceMine", "iiii", "iiii", "PlaceMine"},  // 454
    {"LaunchMine", "i", "i", "LaunchMine"},  // 455
    {"LaunchMineAtPos", "iii", "iii", "LaunchMineAtPos"},  // 456
    {"ViewMineAtPos", "iii", "iii", "ViewMineAtPos"},  // 457
    {"MineAtPos", "ii", "ii", "MineAtPos"},  // 458
    {"MineOfUnit", "i", "i", "MineOfUnit"},  // 459
    {"RemoveMineOfUnit", "i", "i", "RemoveMineOfUnit"},  // 460
    {"BuildingStatus", "i", "i", "BuildingStatus"},  // 461
    {"ContactTime", "l", "l", "ContactTime"},  // 462
    {"InBattle", "l", "l", "InBattle"},  // 463
    {"GetProperties", "i", "i", "GetProperties"},  // 464
    {"ImagineProperties", "iii", "iii", "ImagineProperties"},  // 465
    {"CanCarryHowMuch", "i", "i", "CanCarryHowMuch"},  // 466
    {"SetArtifactRes", "ib", "ib", "SetArtifactRes"},  // 467
    {"SetArtifactUse", "iiii", "iiii", "SetArtifactUse"},  // 468
    {"FindArtifact", "i", "i", "FindArtifact"},  // 469
    {"PriorityAttack", "ii", "ii", "PriorityAttack"},  // 470
    {"DoNotAttack", "ii", "ii", "DoNotAttack"},  // 471
    {"NormalAttack", "ii", "ii", "NormalAttack"},  // 472
    {"EnableExclamations", "", "", "EnableExclamations"},  // 473
    {"DisableExclamations", "", "", "DisableExclamations"},  // 474
    {"AvailableChassisList", "i", "i", "AvailableChassisList"},  // 475
    {"AvailableEngineList", "i", "i", "AvailableEngineList"},  // 476
    {"AvailableControlList", "i", "i", "AvailableControlList"},  // 477
    {"AvailableWeaponList", "i", "i", "AvailableWeaponList"},  // 478
    {"GetBuildingTechReq", "ii", "ii", "GetBuildingTechReq"},  // 479
    {"GetTechTechsReq", "i", "i", "GetTechTechsReq"},  // 480
    {"GetTechLab", "i", "i", "GetTechLab"},  // 481
    {"TechNationAvailable", "ii", "ii", "TechNationAvailable"},  // 482
    {"TeleportUnit", "iiiib", "iiiib", "TeleportUnit"},  // 483
    {"GetCustomRate", "iii", "iii", "GetCustomRate"},  // 484
    {"GetActResearch", "i", "i", "GetActResearch"},  // 485
    {"SetSpecResearch", "iib", "iib", "SetSpecResearch"},  // 486
    {"SetNoActivity", "i", "i", "SetNoActivity"},  // 487
    {"ValidHex", "ii", "ii", "ValidHex"},  // 488
    {"Contaminate", "iii", "iii", "Contaminate"},  // 489
    {"SelectUnits", "l", "l", "SelectUnits"},  // 490
    {"DeselectUnits", "l", "l", "DeselectUnits"},  // 491
    {"AddExperience", "iii", "iii", "AddExperience"},  // 492
    {"RemoveTasks", "l", "l", "RemoveTasks"},  // 493
    {"EffectTeleport", "ii", "ii", "EffectTeleport"},  // 494
    {"ArtContamination", "iii", "iii", "ArtContamination"},  // 495
    {"ComForceInvisible", "l", "l", "ComForceInvisible"},  // 496
    {"AddComForceInvisible", "l", "l", "AddComForceInvisible"},  // 497
    {"EnableVideoExclamations", "", "", "EnableVideoExclamations"},  // 498
    {"DisableVideoExclamations", "", "", "DisableVideoExclamations"},  // 499
    {"SetBName", "ls", "ls", "SetBName"},  // 500
    {"AreaToMatrix", "i", "i", "AreaToMatrix"},  // 501
    {"WaypointsFromMatrix", "ll", "ll", "WaypointsFromMatrix"},  // 502
    {"SideShoot", "i", "i", "SideShoot"},  // 503
    {"UnitShoot", "i", "i", "UnitShoot"},  // 504
    {"SetUnitDisplayNumber", "ii", "ii", "SetUnitDisplayNumber"},  // 505
    {"SetMultiScore", "ii", "ii", "SetMultiScore"},  // 506
    {"GetMultiScore", "i", "i", "GetMultiScore"},  // 507
    {"ResetMultiScore", "", "", "ResetMultiScore"},  // 508
    {"Constructable", "iiii", "iiii", "Constructable"},  // 509
    {"CopySkills", "ii", "ii", "CopySkills"},  // 510
    {"PlaceMinesToArea", "iiiii", "iiiii", "PlaceMinesToArea"},  // 511
    {"CheckMinesInArea", "il", "il", "CheckMinesInArea"},  // 512
    {"CheckBuildUpArea", "iil", "iil", "CheckBuildUpArea"},  // 513
    {"", "", "", ""},  // 514
    {"GetHumansKilled", "i", "i", "GetHumansKilled"},  // 515
    {"ClearHumansKilled", "", "", "ClearHumansKilled"},  // 516
    {"AreaToList", "ii", "ii", "AreaToList"},  // 517
    {"IAmServer", "", "", "IAmServer"},  // 518
    {"PlayerCount", "", "", "PlayerCount"},  // 519
    {"ClearAllFogForSide", "i", "i", "ClearAllFogForSide"},  // 520
    {"Multiplayer_Loose_Message", "", "", "Multiplayer_Loose_Message"},  // 521
    {"EnemyCount", "", "", "EnemyCount"},  // 522
    {"FriendsCount", "", "", "FriendsCount"},  // 523
    {"TeamsCount", "", "", "TeamsCount"},  // 524
    {"Multiplayer_GetPlayerSideNum", "i", "i", "Multiplayer_GetPlayerSideNum"},  // 525
    {"Multiplayer_GetPlayerSex", "i", "i", "Multiplayer_GetPlayerSex"},  // 526
    {"LoadCharacter", "sii", "sii", "LoadCharacter"},  // 527
    {"RegenerateArea", "iil", "iil", "RegenerateArea"},  // 528
    {"RegenerateUnits", "il", "il", "RegenerateUnits"},  // 529
    {"Multiplayer_GetPlayerIsSpec", "i", "i", "Multiplayer_GetPlayerIsSpec"},  // 530
    {"IAmSpec", "", "", "IAmSpec"},  // 531
    {"Multiplayer_GetPlayerIsComp", "i", "i", "Multiplayer_GetPlayerIsComp"},  // 532
    {"GetBuildingShape", "ii", "ii", "GetBuildingShape"},  // 533
    {"GetBuildingShape_Enlarge", "iii", "iii", "GetBuildingShape_Enlarge"},  // 534
    {"RemoveBuildingShapeFromArea", "iiiii-", "iiiiii", "RemoveBuildingShapeFromArea"},  // 535
    {"SetNextMission", "i", "i", "SetNextMission"},  // 536
    {"TurnFogOff", "", "", "TurnFogOff"},  // 537
    {"MiniMapVideo_Play", "sbb", "sbb", "MiniMapVideo_Play"},  // 538
    {"MiniMapVideo_Stop", "", "", "MiniMapVideo_Stop"},  // 539
    {"MiniMapVideo_IsActive", "", "", "MiniMapVideo_IsActive"},  // 540
    {"GetUnitsNearUnit", "-ii", "lii", "GetUnitsNearUnit"},  // 541
    {"SetPerfectExperience", "i", "i", "SetPerfectExperience"},  // 542
    {"SetAchievement", "s", "s", "SetAchievement"},  // 543
    {"LoadColorsTXT", "s", "s", "LoadColorsTXT"},  // 544
    {"GetMonth", "", "", "GetMonth"},  // 545
    {"GetHexInfo", "ii", "ii", "GetHexInfo"},  // 546
    {"LoadPNGOverride", "s", "s", "filename : String"},  // 547
    {"TimerStart", "", "", ""},  // 548
    {"TimerEnd", "", "", ""},  // 549
    {"SetWeather", "iii", "iii", "weathertype : integer; amount : integer; framerate : Integer"},  // 550
    {"CreateDepot", "iiisiii", "iiisiii", "x : integer; y : integer; dir : integer; bname : string; cans : integer; oil : integer; veverovo : Integer"},  // 551
    {"CacheColorsTXT", "s", "s", "filename : string"},  // 552
    {"GetEnvironmentType", "ii", "ii", "x : integer; y : integer"},  // 553
    {"IsEnvironmentDestroyable", "ii", "ii", "x : integer; y : integer"},  // 554
    {"IsSleeping", "i", "i", "unit : integer"},  // 555
    {"GetBuildingCost", "i", "i", "building_kind : integer"},  // 556
    {"PlaySoundXYLoop", "iii", "iis", "x : integer; y : integer; Filename : String"},  // 557
    {"StopSound", "i", "i", "SoundID : integer"},  // 558
    {"ToLua", "s", "s", "Command : String"},  // 559
    {"Multiplayer_GetPlayerIsDedi", "i", "i", "Side : Integer"},  // 560
    {"AddToLog", "s", "s", "Text : AnsiString"},  // 561
    {"Multiplayer_Comp_Loose_Message", "i", "i", "PlayerID : Integer"},  // 562
    {"Char", "i", "i", "CharacterID : Integer"},  // 563
    {"SetAchievementEX", "si", "si", "Name : String; Progress : Integer"},  // 564
    {"GetRestrictions", "bi", "bi", "BuildingType : Boolean; ID : Integer"},  // 565
    {"ComCraneBuild", "iiiii", "liiii", "Units : List; BuidingType : Integer; X : Integer; Y : Integer; Direction : Integer"},  // 566
    {"AddComCraneBuild", "iiiii", "liiii", "Units : List; BuidingType : Integer; X : Integer; Y : Integer; Direction : Integer"},  // 567
    {"GetBinaryNumber", "iii", "iii", "Value : Integer; Position : Integer; Length : Integer);"},  // 568
    {"GetBioName", "ii", "ii", "Side : Integer; Sex : Integer"},  // 569
    {"CanCreateBuildingXYD", "iii", "iii", "x : integer; y : integer; direction : integer"},  // 570
    {"IsInvisible", "i", "i", "UnitID : Integer"},  // 571
}};

// Copies one column of kTable into an array of its own. The column is chosen by a pointer to
// member given as template argument, so a single function serves names, parameter codes and help
// texts, and each use is a separate instantiation. Deriving the columns from the rows keeps them
// in step: a change to a row reaches every array without a second edit. Any const char* member of
// tvelm_fce can be passed, so a further column needs only one more definition below.
template <const char* tvelm_fce::*Column>
constexpr std::array<const char*, kVelmFunctionCount> column() {
  // Starts with null in every entry; the loop then replaces them all, because the array and kTable
  // have the same length, kVelmFunctionCount.
  std::array<const char*, kVelmFunctionCount> a{};
  // The same index is used on both sides, so the number - 1 rule of the table holds for each
  // column as well. For i = 66, the row of Wait, the three instantiations pick "Wait", "i" and
  // "ticks : integer". Only the pointer is copied: the texts are string literals, which exist for
  // the whole run of the program and are shared by the table and its columns.
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = kTable[i].*Column;
  // Returned by value, so the result can initialise a constant at namespace scope while the work
  // is done during compilation.
  return a;
}

}  // namespace

// constinit demands an initialiser that can be evaluated at compile time and refuses to compile
// otherwise. The four arrays are therefore complete before any start-up code runs, and an
// initialiser in another source file may read them without depending on the order of
// initialisation. kTable is local to this file; this copy is the one others see, through the
// extern declaration in the header, which also gives the const array external linkage. It is the
// only one of the four that carries the conversion codes, and call_velm_fce reads them from here.
constinit const std::array<tvelm_fce, kVelmFunctionCount> velm_fce_table = kTable;
// build_fce_list walks this column to make the lookup list, and it recognises the empty slot by
// its name of length zero. Names are compared there without regard to case, so two rows whose
// names differ only in letter case would be one name to scripts, and the lower number would
// answer. A new name therefore has to differ from all others by more than case.
constinit const std::array<const char*, kVelmFunctionCount> sfce_names = column<&tvelm_fce::name>();
// These are the codes for checking a call, not for converting it. For GetUnitsNearUnit, number
// 541, this column holds "-ii" at index 540, while the conversion codes are "lii", so its routine
// finds the first argument in a.l[0] and not in a.v[0]. Both code strings of a row need the same
// length: the arity is taken from this one, while convert_velm_args counts its cells from the
// other. With different lengths the arguments would be taken from the wrong stack positions.
constinit const std::array<const char*, kVelmFunctionCount> sfce_pars = column<&tvelm_fce::pars>();
// Display text only, and no measure of a slot's arity or types. Many rows give just the function's
// own name here: GetType, number 247, takes one integer but has the text "GetType". The parameter
// and conversion codes are what decide how a call is handled, so a change to this text alone
// leaves the behaviour of scripts as it is.
constinit const std::array<const char*, kVelmFunctionCount> sfce_var_names = column<&tvelm_fce::var_names>();

}  // namespace script
