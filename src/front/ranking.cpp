#include "front/ranking.h"

#include <string>
#include <string_view>

#include "base/messages.h"
#include "front/ranking_file.h"
#include "front/ranking_messages.h"
#include "front/ranking_store.h"
#include "run.h"

namespace voq::front {

namespace {

constexpr int32_t kDefaultTopScore = 10000;
constexpr int32_t kDefaultScoreStep = 1000;

void SetRankingDefaults(RankingState& ranking) {
  for (int32_t slot = 0; slot < kRankedSlots; ++slot) {
    ranking.RankingTable[slot].Score = kDefaultTopScore - kDefaultScoreStep * slot;
  }
  ranking.RankingTable[kCandidateSlot].Score = 0;
}

void ShowMessage(Run& run, RankingMessage message) {
  base::ShowMessage(run.messages, RankingMessageText(message, run.language));
}

bool ReadRankingFile(RankingStore& store, RankingState& ranking) {
  std::string bytes;
  RankedScores scores;
  if (!store.Read(bytes) || !DecodeRankingFile(bytes, scores)) return false;
  for (int32_t slot = 0; slot < kRankedSlots; ++slot)
    ranking.RankingTable[slot].Score = scores[slot];
  return true;
}

}  // namespace

void LoadRanking(Run& run) {
  SetRankingDefaults(run.ranking);
  // A run without a file keeps the defaults quietly.
  if (run.rankingStore != nullptr && !ReadRankingFile(*run.rankingStore, run.ranking)) {
    SetRankingDefaults(run.ranking);
    ShowMessage(run, RankingMessage::LoadFailed);
  }
  SaveRanking(run);
}

void SaveRanking(Run& run) {
  // The digits are drawn with or without a file, so that a run takes the
  // same random numbers whether or not it keeps a ranking on disk.
  RankedScores scores;
  for (int32_t slot = 0; slot < kRankedSlots; ++slot)
    scores[slot] = run.ranking.RankingTable[slot].Score;
  RankingFileText text;
  EncodeRankingFile(run.rng, scores, text);
  if (run.rankingStore == nullptr) return;
  if (!run.rankingStore->Save(std::string_view(text.data(), text.size()))) {
    ShowMessage(run, RankingMessage::SaveFailed);
  }
}

int32_t InsertRanking(Run& run) {
  auto& table = run.ranking.RankingTable;
  const int32_t candidate = table[kCandidateSlot].Score;
  int32_t position = 0;
  // Strictly below: a score equal to ones already in the table goes under them.
  while (position < kRankedSlots && table[position].Score >= candidate)
    ++position;
  if (position < kRankedSlots) {
    for (int32_t slot = kRankedSlots - 1; slot > position; --slot)
      table[slot] = table[slot - 1];
    table[position] = table[kCandidateSlot];
  }
  SaveRanking(run);
  return position;
}

}  // namespace voq::front
