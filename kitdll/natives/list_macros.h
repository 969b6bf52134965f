#pragma once
// The preprocessor side of the native declaration lists.
//
// Each kit family keeps one list, runtime/<family>/natives.inc, beside its
// code; the built-in natives are in kitdll/natives/builtin_natives.inc. The
// build includes every list several times, each time with another meaning of
// the row macros (PN_LIST_MODE): to declare the entry thunks, to define them,
// and to make the rows of the natives table. A list holds only rows, comments
// and, at its top, the #include lines of the headers its rows name. Rows:
//
//   PN_NATIVE(address, RetailName, convention, stack_words, object, &Class::method)
//       a kit method run on `kits.object`, where `object` names a member of
//       the Kits aggregate or a kit embedded in one (e.g. `math_kit`,
//       `bit_kit.geometry`)
//   PN_STATIC_NATIVE(address, RetailName, convention, stack_words, &Class::function)
//       a kit method without an instance
//   PN_BUILTIN(address, RetailName, convention, stack_words, Behaviour)
//       a native whose whole behaviour is in its thunk (builtin_behaviours.h);
//       a no-operation native is PN_BUILTIN(..., Nothing) in every list
//   PN_BUILTIN_BY_NAME(RetailName, convention, stack_words, Nothing)
//       a no-operation native whose retail address is not known: it has its
//       entry thunk and, when it is a Kit hook, its Kit hook row, but no row
//       in the natives table, since a row at a guessed address could answer
//       "nothing" for a retail routine that does something. Of the built-in
//       natives, only no-operations may lack an address.
//   PN_NATIVE_BY_NAME(RetailName, convention, stack_words, object, &Class::method)
//       a kit method whose retail address is not known: its entry thunk and
//       Kit hook row, reached by name only, and no row in the natives table.
//   The rows without an address sit in one list, kitdll/natives/name_only_natives.inc.
//
// A method of an object the kit keeps at a fixed address drops its object
// word: its row is convention 2 with the method written
// ::plankrun::kitdll::marshal::WithoutThis<&Class::method>{} (word_marshal.h).
//
// `convention` is the digit 0, 1 or 2 and `stack_words` a decimal number from
// 0 to 13, written as plain literals: they pick the thunk's parameter list.

#include <cstdint>

#include "kit_hook_probes.h"  // generated: PN_HOOK_PROBE_<Name> for every Kit hook name

#define PN_CAT(a, b) PN_CAT_I(a, b)
#define PN_CAT_I(a, b) a##b

// 1 when the retail name is one of the Kit hooks, else 0.
#define PN_PROBE() ~, 1
#define PN_SECOND(a, b, ...) b
#define PN_IS_PROBE(...) PN_SECOND(__VA_ARGS__, 0, ~)
#define PN_IS_KIT_HOOK(Name) PN_IS_PROBE(PN_CAT(PN_HOOK_PROBE_, Name))

// The entry thunk of a native: pn_kit_<Name> for Kit hooks, else pn_native_<Name>.
#define PN_THUNK_PREFIX_1 pn_kit_
#define PN_THUNK_PREFIX_0 pn_native_
#define PN_THUNK_NAME(Name) PN_CAT(PN_CAT(PN_THUNK_PREFIX_, PN_IS_KIT_HOOK(Name)), Name)

// The word count of a thunk by (convention, stack words).
#define PN_WORDS(convention, stack_words) PN_WORDS_I(convention, stack_words)
#define PN_WORDS_I(convention, stack_words) PN_WORDS_##convention##_##stack_words
#define PN_PARAMS(words) PN_CAT(PN_PARAMS_, words)
#define PN_ARGS(words) PN_CAT(PN_ARGS_, words)

// The signature of a native's entry thunk (in namespace plankrun::kitdll::thunks).
#define PN_THUNK_SIGNATURE(Name, convention, stack_words) \
  std::uint32_t PN_THUNK_NAME(Name)(PN_PARAMS(PN_WORDS(convention, stack_words)))

// The rows, dispatched on the current PN_LIST_MODE: pn_skip, pn_declare,
// pn_row, pn_name_only_row (this file) or pn_define (entry_thunk.h).
#define PN_NATIVE(address, Name, convention, stack_words, object, method) \
  PN_CAT(PN_NATIVE_, PN_LIST_MODE)(address, Name, convention, stack_words, object, method)
#define PN_STATIC_NATIVE(address, Name, convention, stack_words, function) \
  PN_CAT(PN_STATIC_NATIVE_, PN_LIST_MODE)(address, Name, convention, stack_words, function)
#define PN_BUILTIN(address, Name, convention, stack_words, behaviour) \
  PN_CAT(PN_BUILTIN_, PN_LIST_MODE)(address, Name, convention, stack_words, behaviour)
#define PN_BUILTIN_BY_NAME(Name, convention, stack_words, behaviour) \
  PN_CAT(PN_BUILTIN_BY_NAME_, PN_LIST_MODE)(Name, convention, stack_words, behaviour)
#define PN_NATIVE_BY_NAME(Name, convention, stack_words, object, method) \
  PN_CAT(PN_NATIVE_BY_NAME_, PN_LIST_MODE)(Name, convention, stack_words, object, method)

// pn_skip: nothing (a first pass that only brings in the lists' headers).
#define PN_NATIVE_pn_skip(address, Name, convention, stack_words, object, method)
#define PN_STATIC_NATIVE_pn_skip(address, Name, convention, stack_words, function)
#define PN_BUILTIN_pn_skip(address, Name, convention, stack_words, behaviour)
#define PN_BUILTIN_BY_NAME_pn_skip(Name, convention, stack_words, behaviour)
#define PN_NATIVE_BY_NAME_pn_skip(Name, convention, stack_words, object, method)

// pn_declare: the thunk's declaration.
#define PN_NATIVE_pn_declare(address, Name, convention, stack_words, object, method) \
  PN_THUNK_SIGNATURE(Name, convention, stack_words);
#define PN_STATIC_NATIVE_pn_declare(address, Name, convention, stack_words, function) \
  PN_THUNK_SIGNATURE(Name, convention, stack_words);
#define PN_BUILTIN_pn_declare(address, Name, convention, stack_words, behaviour) \
  PN_THUNK_SIGNATURE(Name, convention, stack_words);
#define PN_BUILTIN_BY_NAME_pn_declare(Name, convention, stack_words, behaviour) \
  PN_THUNK_SIGNATURE(Name, convention, stack_words);
#define PN_NATIVE_BY_NAME_pn_declare(Name, convention, stack_words, object, method) \
  PN_THUNK_SIGNATURE(Name, convention, stack_words);

// pn_row: the row of the natives table (a Native initialiser and a comma).
#define PN_ROW(address, Name, convention, stack_words)                                                   \
  ::plankrun::kitdll::Native{address, #Name, convention, stack_words,                                   \
                             ::plankrun::kitdll::Thunk(&::plankrun::kitdll::thunks::PN_THUNK_NAME(Name))},
#define PN_NATIVE_pn_row(address, Name, convention, stack_words, object, method) \
  PN_ROW(address, Name, convention, stack_words)
#define PN_STATIC_NATIVE_pn_row(address, Name, convention, stack_words, function) \
  PN_ROW(address, Name, convention, stack_words)
#define PN_BUILTIN_pn_row(address, Name, convention, stack_words, behaviour) \
  PN_ROW(address, Name, convention, stack_words)
#define PN_BUILTIN_BY_NAME_pn_row(Name, convention, stack_words, behaviour)
#define PN_NATIVE_BY_NAME_pn_row(Name, convention, stack_words, object, method)

// pn_name_only_row: the row of a native without a retail address (address 0),
// for the table of natives reached by name only; nothing for the others.
#define PN_NATIVE_pn_name_only_row(address, Name, convention, stack_words, object, method)
#define PN_STATIC_NATIVE_pn_name_only_row(address, Name, convention, stack_words, function)
#define PN_BUILTIN_pn_name_only_row(address, Name, convention, stack_words, behaviour)
#define PN_BUILTIN_BY_NAME_pn_name_only_row(Name, convention, stack_words, behaviour) \
  PN_ROW(0, Name, convention, stack_words)
#define PN_NATIVE_BY_NAME_pn_name_only_row(Name, convention, stack_words, object, method) \
  PN_ROW(0, Name, convention, stack_words)

// Parameter and argument lists of the entry thunks by word count: a thunk of
// n words is std::uint32_t f(std::uint32_t w0, ..., std::uint32_t wn-1).
#define PN_PARAMS_0
#define PN_ARGS_0
#define PN_PARAMS_1 std::uint32_t w0
#define PN_ARGS_1 w0
#define PN_PARAMS_2 std::uint32_t w0, std::uint32_t w1
#define PN_ARGS_2 w0, w1
#define PN_PARAMS_3 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2
#define PN_ARGS_3 w0, w1, w2
#define PN_PARAMS_4 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3
#define PN_ARGS_4 w0, w1, w2, w3
#define PN_PARAMS_5 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4
#define PN_ARGS_5 w0, w1, w2, w3, w4
#define PN_PARAMS_6 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5
#define PN_ARGS_6 w0, w1, w2, w3, w4, w5
#define PN_PARAMS_7 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6
#define PN_ARGS_7 w0, w1, w2, w3, w4, w5, w6
#define PN_PARAMS_8 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7
#define PN_ARGS_8 w0, w1, w2, w3, w4, w5, w6, w7
#define PN_PARAMS_9 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7, std::uint32_t w8
#define PN_ARGS_9 w0, w1, w2, w3, w4, w5, w6, w7, w8
#define PN_PARAMS_10 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7, std::uint32_t w8, std::uint32_t w9
#define PN_ARGS_10 w0, w1, w2, w3, w4, w5, w6, w7, w8, w9
#define PN_PARAMS_11 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7, std::uint32_t w8, std::uint32_t w9, std::uint32_t w10
#define PN_ARGS_11 w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10
#define PN_PARAMS_12 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7, std::uint32_t w8, std::uint32_t w9, std::uint32_t w10, std::uint32_t w11
#define PN_ARGS_12 w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11
#define PN_PARAMS_13 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7, std::uint32_t w8, std::uint32_t w9, std::uint32_t w10, std::uint32_t w11, std::uint32_t w12
#define PN_ARGS_13 w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12
#define PN_PARAMS_14 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7, std::uint32_t w8, std::uint32_t w9, std::uint32_t w10, std::uint32_t w11, std::uint32_t w12, std::uint32_t w13
#define PN_ARGS_14 w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w13
#define PN_PARAMS_15 std::uint32_t w0, std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t w5, std::uint32_t w6, std::uint32_t w7, std::uint32_t w8, std::uint32_t w9, std::uint32_t w10, std::uint32_t w11, std::uint32_t w12, std::uint32_t w13, std::uint32_t w14
#define PN_ARGS_15 w0, w1, w2, w3, w4, w5, w6, w7, w8, w9, w10, w11, w12, w13, w14

// Words of a thunk by (convention, stack words): the stack words, plus the
// register word and the second register slot for convention 2. Only codes
// 0..2 and 0..13 stack words exist; any other pair fails to compile.
#define PN_WORDS_0_0 0
#define PN_WORDS_0_1 1
#define PN_WORDS_0_2 2
#define PN_WORDS_0_3 3
#define PN_WORDS_0_4 4
#define PN_WORDS_0_5 5
#define PN_WORDS_0_6 6
#define PN_WORDS_0_7 7
#define PN_WORDS_0_8 8
#define PN_WORDS_0_9 9
#define PN_WORDS_0_10 10
#define PN_WORDS_0_11 11
#define PN_WORDS_0_12 12
#define PN_WORDS_0_13 13
#define PN_WORDS_1_0 0
#define PN_WORDS_1_1 1
#define PN_WORDS_1_2 2
#define PN_WORDS_1_3 3
#define PN_WORDS_1_4 4
#define PN_WORDS_1_5 5
#define PN_WORDS_1_6 6
#define PN_WORDS_1_7 7
#define PN_WORDS_1_8 8
#define PN_WORDS_1_9 9
#define PN_WORDS_1_10 10
#define PN_WORDS_1_11 11
#define PN_WORDS_1_12 12
#define PN_WORDS_1_13 13
#define PN_WORDS_2_0 2
#define PN_WORDS_2_1 3
#define PN_WORDS_2_2 4
#define PN_WORDS_2_3 5
#define PN_WORDS_2_4 6
#define PN_WORDS_2_5 7
#define PN_WORDS_2_6 8
#define PN_WORDS_2_7 9
#define PN_WORDS_2_8 10
#define PN_WORDS_2_9 11
#define PN_WORDS_2_10 12
#define PN_WORDS_2_11 13
#define PN_WORDS_2_12 14
#define PN_WORDS_2_13 15
