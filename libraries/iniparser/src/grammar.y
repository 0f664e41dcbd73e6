/* The configuration file's grammar: lines of sections and key = value entries, each value
   checked and stored, every bad line reported and skipped so the whole file is read. */
%define api.pure full
%define api.prefix {quillet_yy}
%param {quillet::ParseContext& ctx}

%code requires {
#include "parser.hpp"
}

%code {
namespace {

int quillet_yylex(QUILLET_YYSTYPE* value, quillet::ParseContext& ctx) {
  quillet::Token token = ctx.scanner.next();
  if (token.row != nullptr) {
    value->row = token.row;
  } else {
    value->text = quillet::TokenText{token.text.data(), token.text.size()};
  }
  return token.code;
}

void quillet_yyerror(quillet::ParseContext& ctx, const char* message) {
  if (std::string_view(message) == "memory exhausted") {
    ctx.report("parser stack overflow");
    return;
  }
  ++ctx.errors;
  ctx.report("parse error");
}

quillet::TokenText nowText(quillet::ParseContext& ctx, void (*clock)(char*, std::size_t)) {
  clock(ctx.nowText, sizeof ctx.nowText);
  return quillet::TokenText{ctx.nowText, std::char_traits<char>::length(ctx.nowText)};
}

}  // namespace
}

%union {
  const quillet::KeywordRow* row;
  quillet::TokenText text;
  std::uint8_t byte;
}

%token <row> SECTION 258 IP_KEY 259 ENABLE_KEY 260 STRING_KEY 261 ACCESS_KEY 262
%token UNUSED_KEY 263
%token <row> DATE_KEY 264 TIME_KEY 265 PORT_KEY 266 TEMPERATURE_KEY 267 HUMIDITY_KEY 268
%token <row> AUTOLOGOUT_KEY 269 AUTH_KEY 270
%token <text> IP_VALUE 271 WORD 272 NUMBER 273 DATE_VALUE 274 TIME_VALUE 275
%token NUL_BYTE 276

%type <byte> onoff_value auth_value access_value autologout_value temperature_value humidity_value
%type <text> string_value date_value time_value port_value

%%

file:
    %empty
  | file line
  ;

/* An entry's value is kept only when its line ends here without a later error. */
line:
    '\n'
  | entry '\n'  { ctx.commit(); }
  | error '\n'  { ctx.drop(); yyerrok; }
  ;

/* A value check that fails raises the error inside the value's own rule, so only the value
   leaves the stack and the key's error alternative reports it. */
entry:
    '[' SECTION ']'
  | '[' error                  { ctx.report("invalid section, use only valid section names"); }
  | WORD                       { ctx.unknownKey($1); YYERROR; }
  | IP_KEY '=' IP_VALUE        { ctx.storeText($1, $3); }
  | IP_KEY error               { ctx.keyReport($1, "invalid IP address, use ddd.ddd.ddd.ddd format"); }
  | ENABLE_KEY '=' onoff_value { ctx.storeByte($1, $3); }
  | ENABLE_KEY error           { ctx.keyReport($1, "invalid value, use enable/disable"); }
  | AUTH_KEY '=' auth_value    { ctx.storeByte($1, $3); }
  | AUTH_KEY error             { ctx.keyReport($1, "invalid authentication value, use MD5/Basic"); }
  | STRING_KEY '=' string_value { ctx.storeText($1, $3); }
  | STRING_KEY error           { ctx.keyReport($1, "invalid string value"); }
  | ACCESS_KEY '=' access_value { ctx.storeByte($1, $3); }
  | ACCESS_KEY error           { ctx.keyReport($1, "invalid access value, use read/write/noaccess"); }
  | DATE_KEY '=' date_value    { ctx.storeText($1, $3); }
  | DATE_KEY error             { ctx.keyReport($1, "invalid date, use mm/dd/yyyy format or `now'"); }
  | TIME_KEY '=' time_value    { ctx.storeText($1, $3); }
  | TIME_KEY error             { ctx.keyReport($1, "invalid time, use hh:mm:ss format or `now'"); }
  | PORT_KEY '=' port_value    { ctx.storeText($1, $3); }
  | PORT_KEY error
      { ctx.keyReport($1, "invalid port, use well known port or int between 5000 & 65535\n"
                          "                 or use unique ports for telnet, ftp and web"); }
  | AUTOLOGOUT_KEY '=' autologout_value { ctx.storeByte($1, $3); }
  | AUTOLOGOUT_KEY error       { ctx.keyReport($1, "invalid autologout value, use 1, 2, 3, 4, 5, 8 or 10"); }
  | TEMPERATURE_KEY '=' temperature_value { ctx.storeByte($1, $3); }
  | TEMPERATURE_KEY error      { ctx.keyReport($1, "invalid temperature value, use 0 to 60"); }
  | HUMIDITY_KEY '=' humidity_value { ctx.storeByte($1, $3); }
  | HUMIDITY_KEY error         { ctx.keyReport($1, "invalid humidity value, use 10 to 90"); }
  ;

/* In each value rule $<row>-1 is the key, two symbols back behind the "=". */
onoff_value:
    WORD { if (!quillet::checkOnOff($1.view(), $$)) { ctx.refuse($<row>-1, $1); YYERROR; } }
  ;
auth_value:
    WORD { if (!quillet::checkAuthentication($1.view(), $$)) { ctx.refuse($<row>-1, $1); YYERROR; } }
  ;
access_value:
    WORD { if (!quillet::checkAccess($1.view(), $$)) { ctx.refuse($<row>-1, $1); YYERROR; } }
  ;
string_value:
    WORD { if ($1.size > quillet::kMaxTextLength) { ctx.refuse($<row>-1, $1); YYERROR; } $$ = $1; }
  ;
date_value:
    DATE_VALUE { if (!quillet::checkCalendarDate($1.view())) { ctx.refuse($<row>-1, $1); YYERROR; } $$ = $1; }
  | WORD       { if ($1.view() != "now") { ctx.refuse($<row>-1, $1); YYERROR; } $$ = nowText(ctx, quillet::localDate); }
  ;
time_value:
    TIME_VALUE { $$ = $1; }
  | WORD       { if ($1.view() != "now") { ctx.refuse($<row>-1, $1); YYERROR; } $$ = nowText(ctx, quillet::localTime); }
  ;
port_value:
    NUMBER { if (!ctx.ports.accept($<row>-1->fieldId, $1.view())) { ctx.refuse($<row>-1, $1); YYERROR; } $$ = $1; }
  ;
autologout_value:
    NUMBER { if (!quillet::checkAutoLogout($1.view(), $$)) { ctx.refuse($<row>-1, $1); YYERROR; } }
  ;
temperature_value:
    NUMBER { if (!quillet::checkTemperature($1.view(), $$)) { ctx.refuse($<row>-1, $1); YYERROR; } }
  ;
humidity_value:
    NUMBER { if (!quillet::checkHumidity($1.view(), $$)) { ctx.refuse($<row>-1, $1); YYERROR; } }
  ;

%%

namespace quillet {

int runGrammar(ParseContext& context) { return quillet_yyparse(context); }

}  // namespace quillet
