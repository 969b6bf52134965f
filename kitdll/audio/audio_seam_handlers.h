/*
 * Declares the functions that answer the guest's sound calls, each taking the call's argument
 * words and a text and returning one result word. Start-up clears the sound tables, so it has to
 * run before a bank is loaded.
 */
#pragma once
// The handlers of the audio seam table, by topic.

#include <cstdint>
#include <string>

#include "kitdll/seams/seam_table.h"

namespace plankrun::kitdll::sound {

// bank_seams.cpp
std::uint32_t sound_start_up(const SeamWords& words, const std::string& text);
// The first word is the bank number. A missing or out-of-range number answers 0 and changes
// nothing, here and in free_sound_bank.
std::uint32_t sound_bank_load(const SeamWords& words, const std::string& text);
std::uint32_t free_sound_bank(const SeamWords& words, const std::string& text);

// voice_seams.cpp
std::uint32_t play_sound(const SeamWords& words, const std::string& text);
std::uint32_t set_voice_volume(const SeamWords& words, const std::string& text);
std::uint32_t set_voice_frequency(const SeamWords& words, const std::string& text);
std::uint32_t get_voice_frequency(const SeamWords& words, const std::string& text);
std::uint32_t stop_sound_seam(const SeamWords& words, const std::string& text);
std::uint32_t pause_looping(const SeamWords& words, const std::string& text);
std::uint32_t resume_looping(const SeamWords& words, const std::string& text);

}  // namespace plankrun::kitdll::sound
