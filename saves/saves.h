// Saved games, mission loading and the campaign.
//
// A mission starts from a mission folder (uloadmission.h) or from a saved
// game, one archive per save in the player's profile (usavegame.h).  The
// campaign keeps the player's tree of won missions and the campaign
// position of the running mission (ucampaignsave.h).  Text-form save
// streams are read keyword by keyword through the lookup that ULoadInit
// builds once (uloadinit.h).  Loading runs before a mission's first tick,
// never inside one.
//
// Modules:
//
//   uloadinit.h             ULoadInit: the keyword lookup of the loader
//   uloadmission.h          a mission folder made the current mission
//   usavegame.h             saved games
//   ucampaignsave.h         UCampaignSave: the campaign-save tree
//   usaves_calls.h          the saves registered as the simulation's SavesCalls
#pragma once
