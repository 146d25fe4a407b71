#!/usr/bin/python3
"""An independent reader of ATH exchange files, used by the tests as a second opinion on
what the program's reader takes from a file. Usage: ath_reader.py FILE; prints JSON.

Numbers are printed as texts with 12 significant digits; unit codes as the file gives them.
It knows no unit table and no catalogue: only the file's own syntax and sections.
"""
import codecs
import json
import math
import os
import struct
import sys

ESC = '\x1b'


def _c1(err):
    # Bytes cp1250 leaves undefined stand for the code point of the same value.
    return ''.join(chr(b) for b in err.object[err.start:err.end]), err.end


codecs.register_error('c1', _c1)


class ConvertError(Exception):
    pass


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def num(x):
    return '%.12g' % x


# ---- value syntax

def decode(field):
    out = []
    i = 0
    while i < len(field):
        c = field[i]
        if c != ESC:
            out.append(' ' if c == '\t' else c)
            i += 1
            continue
        pair = field[i + 1:i + 3]
        if len(pair) == 2 and pair.isdigit() and pair.isascii():
            ch = chr(int(pair))
            out.append(' ' if ch == '\t' else ch)
        else:
            out.append('?')
        i += 3
    return ''.join(out)


def field(value, i):
    parts = value.split('\t')
    if i > len(parts):
        return ''
    return decode(parts[i - 1])


def parse_int(text):
    t = text
    body = t[1:] if t[:1] in '+-' else t
    if not body or not all('0' <= ch <= '9' for ch in body):
        return None
    v = int(t)
    if v < -2**31 or v > 2**31 - 1:
        return None
    return v


def parse_float(text):
    """Decimal number with ',' as the point (blanks around allowed), optional exponent."""
    t = text.strip(' ')
    if not t:
        return None
    i = 0
    if t[0] in '+-':
        i = 1
    digits_before = 0
    while i < len(t) and t[i].isdigit() and t[i].isascii():
        i += 1
        digits_before += 1
    digits_after = 0
    if i < len(t) and t[i] == ',':
        i += 1
        while i < len(t) and t[i].isdigit() and t[i].isascii():
            i += 1
            digits_after += 1
    if digits_before + digits_after == 0:
        return None
    if i < len(t) and t[i] in 'eE':
        i += 1
        if i < len(t) and t[i] in '+-':
            i += 1
        start = i
        while i < len(t) and t[i].isdigit() and t[i].isascii():
            i += 1
        if i == start:
            return None
    if i != len(t):
        return None
    return float(t.replace(',', '.'))


# ---- formulas: only whether a text evaluates

FUNCS = {'ARCTAN': math.atan, 'COS': math.cos, 'SIN': math.sin, 'TAN': math.tan, 'ABS': abs,
         'EXP': math.exp, 'LN': math.log, 'LOG': math.log10, 'SQRT': math.sqrt, 'SQR': lambda x: x * x,
         'INT': math.trunc, 'FRAC': lambda x: x - math.trunc(x), 'TRUNC': math.trunc, 'ROUND': round,
         'ARCSIN': math.asin, 'ARCCOS': math.acos, 'SIGN': lambda x: (x > 0) - (x < 0),
         'NOT': lambda x: float(x == 0)}


class Formula:
    def __init__(self, text):
        self.t = ''.join(ch for ch in text if ord(ch) > 32).upper()
        self.p = 0
        self.depth = 0

    def peek(self):
        # A character no rule accepts stands for the end, so membership tests stay false.
        return self.t[self.p] if self.p < len(self.t) else '\0'

    def run(self):
        if not self.t:
            raise ValueError
        v = self.expr(True)
        if self.p != len(self.t):
            raise ValueError
        return v

    def expr(self, sign_ok):
        neg = False
        if sign_ok and self.peek() in ('+', '-'):
            neg = self.peek() == '-'
            self.p += 1
        v = self.term()
        if neg:
            v = -v
        while self.peek() in ('+', '-'):
            op = self.peek()
            self.p += 1
            w = self.term(True)
            v = v + w if op == '+' else v - w
        return v

    def term(self, own_sign=False):
        v = self.power(own_sign)
        while self.peek() in ('*', '/'):
            op = self.peek()
            self.p += 1
            w = self.power(True)
            if op == '*':
                v *= w
            else:
                if w == 0:
                    raise ZeroDivisionError
                v /= w
        return v

    def power(self, own_sign=False):
        v = self.factor(own_sign)
        while self.peek() == '^':
            self.p += 1
            w = self.factor(True)
            v = math.pow(v, w)
        return v

    def factor(self, own_sign=False):
        c = self.peek()
        if own_sign and c in ('+', '-'):
            self.p += 1
            v = self.factor(False)
            return -v if c == '-' else v
        if c == '(':
            self.depth += 1
            if self.depth > 100:
                raise ValueError
            self.p += 1
            v = self.expr(True)
            if self.peek() != ')':
                raise ValueError
            self.p += 1
            self.depth -= 1
            return v
        if c.isdigit() or c in ('.', ','):
            start = self.p
            while self.peek().isdigit() or self.peek() in ('.', ','):
                self.p += 1
            if self.peek() == 'E':
                self.p += 1
                if self.peek() in ('+', '-'):
                    self.p += 1
                while self.peek().isdigit():
                    self.p += 1
            text = self.t[start:self.p].replace(',', '.')
            if text.count('.') > 1:
                raise ValueError
            return float(text)
        if c == '$':
            self.p += 1
            start = self.p
            while self.peek() in '0123456789ABCDEF':
                self.p += 1
            if not 1 <= self.p - start <= 8:
                raise ValueError
            return float(int(self.t[start:self.p], 16))
        if c.isalpha():
            start = self.p
            while self.peek().isalpha():
                self.p += 1
            name = self.t[start:self.p]
            if name == 'PI':
                return math.pi
            if name == 'E':
                return math.e
            if name not in FUNCS or self.peek() != '(':
                raise ValueError
            self.depth += 1
            self.p += 1
            arg = self.expr(True)
            if self.peek() != ')':
                raise ValueError
            self.p += 1
            self.depth -= 1
            return float(FUNCS[name](arg))
        raise ValueError


def evaluates(text):
    t = text.strip(' \t\r\n')
    if not t:
        return True
    if t[-1] in '*+-/':
        t = t[:-1]
    try:
        Formula(t).run()
        return True
    except (ValueError, ZeroDivisionError, OverflowError, ArithmeticError):
        return False


# ---- the file

class Section:
    def __init__(self, name, number, lines, end):
        self.name, self.number, self.lines, self.end = name, number, lines, end

    def find(self, key):
        for i, line in enumerate(self.lines):
            eq = line.find('=')
            if eq == len(key) and line[:eq].lower() == key.lower():
                return i
        return -1

    def value(self, key):
        i = self.find(key)
        return '' if i < 0 else self.lines[i][len(key) + 1:]

    def line_no(self, key):
        return self.end - len(self.lines) + self.find(key)


class Reader:
    def __init__(self):
        self.header = dict(file='', format='', program=['', ''], name='', investor=False,
                           without_investor_materials=False, value=0.0, no_values=False)
        self.title = [''] * 10
        self.rates = [0.0] * 7   # R, Kz, Ko, Z, VAT, labour surcharge, final surcharge
        self.bases = [0, 0, 0]   # Ko, Z, final surcharge
        self.resources, self.groups, self.items, self.lines, self.inputs = [], [], [], [], []
        self.messages = []
        self.max_level = 0
        self.strix = ''
        self.numbers = {}

    # values of the current section
    def text(self, s, key, i=1):
        return field(s.value(key), i)

    def flag(self, s, key, i=1):
        return self.text(s, key, i) == '1'

    def integer(self, s, key, i=1):
        t = self.text(s, key, i)
        if t == '':
            return 0
        v = parse_int(t)
        if v is None:
            raise ConvertError('line %d: %s=%s' % (s.line_no(key), key, t))
        return v

    def number(self, s, key, i=1):
        t = self.text(s, key, i)
        t = t.replace('.', ',', 1)
        if ' ' in t:
            t = t[:t.index(' ')]
            self.messages.append('Podejrzana wartość w wierszu %d: %s=... - spacja zamiast znaku tabulacji?'
                                 % (s.line_no(key), key))
        if t == '':
            return 0.0
        v = parse_float(t)
        if v is None:
            raise ConvertError('line %d: %s=%s' % (s.line_no(key), key, t))
        return v

    def exact(self, s, key, i=1):
        # The writer's exact figure (the key and "x") where it is the standard figure whole.
        v = self.number(s, key, i)
        if s.find(key + 'x') < 0:
            return v
        d = self.number(s, key + 'x', i)
        return d if abs(d - v) <= 0.000005 + 1e-9 * abs(v) else v

    # whole file
    def read(self, path):
        data = open(path, 'rb').read()
        self.header['file'] = os.path.splitext(os.path.basename(path))[0]
        text = data.decode('cp1250', errors='c1')
        lines = []
        p = 0
        while p < len(text):
            k = p
            while k < len(text) and text[k] not in '\r\n':
                k += 1
            lines.append(text[p:k])
            if k < len(text) and text[k] == '\r' and k + 1 < len(text) and text[k + 1] == '\n':
                k += 1
            p = k + 1
        counted = 0
        for line in lines[:6]:
            eq = line.find('=')
            if eq >= 0 and line[eq + 1:eq + 3] == '3D':
                counted += 1
        if counted >= 3:
            self.messages.append('Podejrzane kodowanie pliku: Quoted-Printable ! Próbuję zdekodować...')
            lines = [self.unqp(line, n) for n, line in enumerate(lines)]
        name, number, collected, open_ = '', 0, [], False
        for n, line in enumerate(lines):
            if not line:
                continue
            if len(line) >= 2 and line[0] == '[' and line[-1] == ']':
                if open_:
                    self.section(Section(name, number, collected, n))
                inner = line[1:-1]
                d = len(inner)
                while d > 0 and inner[d - 1] in '0123456789':
                    d -= 1
                if d < len(inner):
                    v = parse_int(inner[d:])
                    if v is None:
                        raise ConvertError('section number')
                    number = v
                    name = inner[:max(d - 1, 0)]
                else:
                    name = inner
                collected, open_ = [], True
            elif open_:
                collected.append(line)
        if open_:
            self.section(Section(name, number, collected, len(lines)))
        labour = [r for r in self.resources if r['kind'] == 1]
        changes, prev = 0, None
        for r in labour:
            if prev is None or prev != r['name']:
                changes += 1
            prev = r['name']
        if changes == 1:
            for r in labour:
                r['name'] = 'Robotnik budowlany'

    @staticmethod
    def unqp(line, n):
        out, i = [], 0
        while i < len(line):
            if line[i] == '=' and i + 2 < len(line):
                pair = line[i + 1:i + 3]
                if not all(ch in '0123456789ABCDEFabcdef' for ch in pair):
                    raise ConvertError('quoted-printable line %d' % n)
                out.append(chr(int(pair, 16)).encode('latin-1').decode('cp1250', errors='c1'))
                i += 3
            else:
                out.append(line[i])
                i += 1
        return ''.join(out)

    def section(self, s):
        handlers = {
            'KOSZTORYS ATHENASOFT': self.s_header, 'STRONA TYT': self.s_title,
            'NARZUTY NORMA': lambda s: self.s_overhead(s, False),
            'NARZUTY SZCZEGÓŁOWE STRIX': lambda s: self.s_overhead(s, True),
            'NARZUTY OGÓLNE STRIX': lambda s: self.s_overhead(s, True),
            'RMS ZEST': self.s_resource, 'ELEMENT': self.s_group,
            'POZYCJA': lambda s: self.s_item(s, 0), 'RUSZTOWANIA': lambda s: self.s_item(s, 1),
            'TRANSPORT': lambda s: self.s_item(s, 2), 'MNOŻNIKI RMS': self.s_multipliers,
            'PRZEDMIAR': self.s_measure, 'RMS': self.s_input}
        h = handlers.get(s.name)
        if h:
            h(s)

    def s_header(self, s):
        h = self.header
        h['format'] = self.text(s, 'wf')
        h['program'] = [self.text(s, 'pr', 1), self.text(s, 'pr', 2)]
        h['name'] = self.text(s, 'nan')
        h['investor'] = self.integer(s, 'opn', 1) == 2
        h['without_investor_materials'] = self.integer(s, 'opn', 3) != 0
        h['value'] = self.number(s, 'wk')
        h['no_values'] = abs(h['value']) < 1e-6

    def s_title(self, s):
        for i, k in enumerate(['ni', 'ai', 'nw', 'aw', 'nfn', 'afn', 'nb', 'ab', 'br', 'nk']):
            self.title[i] = self.text(s, k)

    def s_overhead(self, s, strix):
        name = self.text(s, 'na')
        rate = f32(self.number(s, 'wa') * 0.01)
        if self.groups:
            if self.groups[-1]['empty']:
                where = 'dla %d. grupy' % len(self.groups)
            else:
                where = 'dla %d. pozycji (gr.%d.)' % (len(self.items), len(self.groups))
            self.messages.append('Pominięto indywidualne narzuty %s: %s' % (where, name))
            return
        low = name.lower()
        kind = None
        for words, k in ((('koszty zakupu',), 1), (('koszty ogólne', 'koszty pośr'), 2), (('zysk',), 3),
                         (('dopłata do rob',), 5), (('dopłata końcowa',), 6), (('vat',), 4)):
            if any(w in low for w in words):
                kind = k
                break
        if kind is None:
            if rate != 0:
                self.messages.append('Pominięte (nierozpoznane) narzuty: ' + name)
            return
        if rate != 0:
            self.header['no_values'] = False
        self.rates[kind] = rate
        R, M, KZ, S, KO, Z = 1, 2, 4, 8, 16, 32
        base = 0
        if strix:
            self.strix += {1: 'T', 2: 'K', 3: 'Z', 5: 'R', 6: 'D', 4: 'V'}[kind]
            if self.text(s, 'gr'):
                base |= R
            if self.text(s, 'gm'):
                base |= M
            if self.text(s, 'gs'):
                base |= S
            i = 1
            while True:
                k = self.integer(s, 'nn', i)
                i += 1
                if k == 0:
                    break
                if k < 0 or k > len(self.strix):
                    continue
                base |= {'K': KO, 'T': KZ, 'Z': Z}.get(self.strix[k - 1], 0)
        else:
            nr, nm, ns = self.integer(s, 'nr'), self.integer(s, 'nm'), self.integer(s, 'ns')
            if nr:
                base |= R
            if nm:
                base |= M
            if ns:
                base |= S
            if kind in (2, 3, 6) and nm == 1:
                base |= KZ
            if kind in (3, 6) and 1 in (nr, nm, ns):
                base |= KO
            if kind == 6 and base & KO:
                base |= Z
        inv = self.header['investor']
        if kind == 2:
            self.bases[0] = base & ((R | M | S) if inv else (R | M | KZ | S))
        elif kind == 3:
            self.bases[1] = base & ((R | M | S | KO) if inv else (R | M | KZ | S | KO))
        elif kind == 6:
            self.bases[2] = base

    def s_resource(self, s):
        letter = self.text(s, 'ty')[:1]
        kind = {'R': 1, 'M': 2, 'U': 2, 'S': 4}.get(letter, 0)
        r = dict(number=s.number, kind=kind, aux=False, name=self.text(s, 'na'), index='', unit_name='',
                 unit_code='', price=0.0, investor_material=False, assembly=0.0, loading=0.0, transport=0.0,
                 distance=0.0, per_km=0.0, price_t=0.0, price_kind_t=0, price_i=0.0)
        if kind:
            r['aux'] = self.flag(s, 'ty', 2)
            r['index'] = self.text(s, 'id')
            r['unit_name'] = self.text(s, 'jm', 1)
            r['unit_code'] = self.text(s, 'jm', 2)
            r['price'] = self.exact(s, 'ce')
            placeholder = self.text(s, 'ce') == '1' and self.text(s, 'il') == '0'
            if r['price'] != 0 and not placeholder:
                self.header['no_values'] = False
            i = s.find('iin')
            r['investor_material'] = i >= 0 and (s.lines[i] == 'iin=' or self.number(s, 'iin') != 0)
            r['assembly'] = self.exact(s, 'km', 1)
            r['loading'] = self.exact(s, 'km', 2)
            r['transport'] = self.exact(s, 'kt', 1)
            r['distance'] = f32(self.number(s, 'kt', 2))
            r['per_km'] = self.exact(s, 'kt', 3)
            if self.header['investor']:
                r['price_i'] = r['price']
            else:
                r['price_t'] = r['price']
                r['price_kind_t'] = 4 if r['investor_material'] else 0
        if self.rates[0] == 0 and kind == 1:
            self.rates[0] = f32(r['price'])
        self.numbers.setdefault(s.number, len(self.resources))
        self.resources.append(r)

    def s_group(self, s):
        level = s.number
        if level > 64:
            self.messages.append('Poziom grupy %d zmniejszono do 64.' % level)
            level = 64
        for missing in range(self.max_level + 1, level):
            self.groups.append(dict(level=missing, name='', empty=True))
        self.max_level = max(self.max_level, level)
        self.groups.append(dict(level=level, name=self.text(s, 'na'), empty=True))

    def s_item(self, s, kind):
        if not self.groups:
            self.groups.append(dict(level=1, name='', empty=True))
        self.groups[-1]['empty'] = False
        it = dict(group=len(self.groups) - 1, kind=kind, name=self.text(s, 'na'),
                  multipliers=[1.0, 1.0, 1.0], multiplier_texts=['', '', ''])
        self.items.append(it)
        if kind == 1:
            it['number'] = s.number
            it['ww'] = f32(self.number(s, 'ww'))
            it['sz'] = f32(self.number(s, 'sz'))
        elif kind == 2:
            it['distance'] = self.number(s, 'ob')
            it['count'] = self.integer(s, 'lp') if s.find('lp') >= 0 else 1
            it['value'] = self.number(s, 'wa')
        else:
            cat = self.text(s, 'pd', 2)[:10]
            pos = self.text(s, 'pd', 3)[:40]
            it['catalogue'] = cat
            it['position'] = pos
            gap = '' if cat == '' or cat.endswith('-') else ' '
            it['basis'] = (cat + gap + pos)[:40]
            it['quantity'] = self.exact(s, 'ob')
            it['norm_correction'] = self.number(s, 'krn') if s.find('krn') >= 0 else 1.0
            it['unit_name'] = self.text(s, 'jm', 1)[:20]
            it['unit_code'] = self.text(s, 'jm', 2)[:3]
            it['fixed_price'] = self.flag(s, 'op')
            it['unit_costs'] = [self.exact(s, 'kj', i) for i in (1, 2, 3)]
            it['unit_price'] = self.exact(s, 'cj')
            if it['unit_price'] != 0:
                self.header['no_values'] = False
            it['scaffolding'] = self.integer(s, 'ru')

    def s_multipliers(self, s):
        keys = ('wr', 'wm', 'ws')
        w = [f32(self.number(s, k)) if s.find(k) >= 0 else 1.0 for k in keys]
        if self.groups and not self.groups[-1]['empty']:
            self.items[-1]['multipliers'] = w
            self.items[-1]['multiplier_texts'] = [self.text(s, k, 3) for k in keys]
        elif any(x != 1 for x in w):
            self.messages.append('Pominięto współczynniki RMS globalne dla kosztorysu/grupy')

    def s_measure(self, s):
        if not self.items:
            return
        for line in s.lines:
            eq = line.find('=')
            if eq < 0:
                continue
            key, value = line[:eq], line[eq + 1:]
            if key == 'ko':
                self.add_line(1, field(value, 2), '')
            elif key == 'wo' and field(value, 2) == '1':
                expr = field(value, 3)
                work = expr.translate(str.maketrans('{}[]', '()()')).replace('%', '/100')
                if evaluates(work.replace('.', ',')):
                    self.add_line(0, work, '')
                    continue
                v1 = field(value, 1)
                z = parse_float(v1.replace('.', ',', 1)) if v1 else None
                if v1 == '' or z == 0:
                    self.add_line(1, expr, '')
                else:
                    self.add_line(0, v1, expr)

    def add_line(self, kind, text, comment):
        if kind == 0:
            text = text.replace('.', ',')
        self.lines.append(dict(item=len(self.items) - 1, kind=kind, text=text, comment=comment))

    def s_input(self, s):
        if not self.items:
            return
        item = self.items[-1]
        res = self.numbers.get(s.number, -1)
        q = self.exact(s, 'nz', 1)
        if s.find('mn') >= 0:
            q *= self.number(s, 'mn', 1)
        qty = item.get('quantity', 0.0)
        if self.text(s, 'nz', 2) == '1' and qty != 0:
            q /= qty
        counts = self.flag(s, 'np') if s.find('np') >= 0 else True
        op = self.text(s, 'op')
        aux = 0
        if op:
            aux = 1 if op[-1] == 'R' else 2
            if op[-1] not in 'RM':
                res = -1
        self.inputs.append(dict(resource=res, item=len(self.items) - 1, quantity=q, counts_for_aux=counts, aux=aux))

    def dump(self):
        def n(v):
            return num(v)
        h = dict(self.header)
        h['value'] = n(h['value'])
        out = dict(header=h, title=self.title, rates=[n(x) for x in self.rates], bases=self.bases)
        res = []
        for r in self.resources:
            r = dict(r)
            for k in ('price', 'assembly', 'loading', 'transport', 'distance', 'per_km', 'price_t', 'price_i'):
                r[k] = n(r[k])
            res.append(r)
        out['resources'] = res
        out['groups'] = self.groups
        items = []
        for it in self.items:
            it = dict(it)
            it['multipliers'] = [n(x) for x in it['multipliers']]
            for k in ('ww', 'sz', 'distance', 'value', 'quantity', 'norm_correction', 'unit_price'):
                if k in it:
                    it[k] = n(it[k])
            if 'unit_costs' in it:
                it['unit_costs'] = [n(x) for x in it['unit_costs']]
            items.append(it)
        out['items'] = items
        out['lines'] = self.lines
        out['inputs'] = [dict(i, quantity=n(i['quantity'])) for i in self.inputs]
        out['messages'] = self.messages
        return out


def main():
    r = Reader()
    try:
        r.read(sys.argv[1])
    except ConvertError as e:
        print('conversion error: %s' % e, file=sys.stderr)
        return 1
    sys.stdout.write(json.dumps(r.dump(), ensure_ascii=False, separators=(',', ':')) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
