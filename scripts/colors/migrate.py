# Moves colour literals of C++ sources to the roles and tones of app/ui/theme/roles.h: hex texts
# and rgba() texts inside string literals become KCSS_ macros (joined to the literal around them),
# QColor(0x…)/QColor{0x…} and named QColor constants of hex bytes become KRole/KTone constants
# (kCssColor(…, alpha) when they carry an alpha). Colours listed in SNAPS (tones.py) take the
# near role; each such change is printed as a SNAP line. Colours missing from the tables are
# printed as MISSING and left alone.
# Usage: python3 scripts/colors/migrate.py <checkout> <folder under it>...
import re,sys,os
HERE = os.path.dirname(os.path.abspath(__file__))
exec(open(os.path.join(HERE, 'tones.py')).read())
RGBA_MAP = {}
src=open(os.path.join(HERE, 'gen_roles.py')).read()
for n,v,c in re.findall(r'\("([A-Z0-9_]+)","([^"]+)","([^"]+)"\)', src): RGBA_MAP[v]=n
def macro(name): return re.sub(r'(?<=[a-z])(?=[A-Z0-9])|(?<=[0-9])(?=[A-Z])','_',name).upper()
tone_of_hex = {h:n for n,h in TONES}
role_of_tone = {}
for n,t,c in ROLES: role_of_tone.setdefault(t,n)
CURRENT=['']
def lookup(hex6):
    hex6=hex6.upper(); snapped=SNAPS.get(hex6)
    h = snapped or hex6
    if h not in tone_of_hex: return None
    t=tone_of_hex[h]
    if t in role_of_tone and (not role_of_tone[t].startswith('Floor') or CURRENT[0].startswith('app/dadi')):
        r=role_of_tone[t]; return ('KRole::k'+r, 'KCSS_'+macro(r), snapped)
    return ('KTone::k'+t, 'KCSS_'+macro(t), snapped)
HEXRE = re.compile(r'(?<![&|\w])#([0-9A-Fa-f]{8}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{3})(?![0-9A-Za-z_])')
RGBARE = re.compile('|'.join(re.escape(k) for k in sorted(RGBA_MAP, key=len, reverse=True)))
log=[]; missing=[]
def norm(h):
    if len(h)==3: return ''.join(c*2 for c in h)
    if len(h)==8: return h[2:]
    return h
def lex(t):
    i=0;n=len(t);out=[]
    code_start=0
    while i<n:
        c=t[i]
        if t.startswith('//',i):
            j=t.find('\n',i); j=n if j<0 else j
            out.append(('code',code_start,i)); out.append(('comment',i,j)); i=j; code_start=i; continue
        if t.startswith('/*',i):
            j=t.find('*/',i+2); j=n if j<0 else j+2
            out.append(('code',code_start,i)); out.append(('comment',i,j)); i=j; code_start=i; continue
        if c=="'":
            # char literal or digit separator
            if i>0 and (t[i-1].isalnum()) and re.match(r"[0-9A-Fa-f]", t[i+1:i+2] or ' ') and t[i-1] in '0123456789abcdefABCDEF':
                i+=1; continue
            j=i+1
            while j<n and t[j]!="'":
                j+= 2 if t[j]=='\\' else 1
            i=j+1; continue
        if c=='"':
            m=re.search(r'(u8|u|U|L)?(R)?$', t[max(0,i-3):i])
            pre=m.group(0) if m else ''
            if pre and i-len(pre)>0 and (t[i-len(pre)-1].isalnum() or t[i-len(pre)-1]=='_'): pre=''
            s=i-len(pre)
            if pre.endswith('R'):
                k=t.find('(',i); delim=t[i+1:k]; end=t.find(')'+delim+'"',k)
                bs=k+1; be=end; j=end+len(delim)+2
            else:
                j=i+1
                while j<n and t[j]!='"':
                    j+= 2 if t[j]=='\\' else 1
                bs=i+1; be=j; j=j+1
            sm=re.match(r'[A-Za-z_]\w*', t[j:])
            suf=sm.group(0) if sm else ''
            out.append(('code',code_start,s)); out.append(('string',s,j+len(suf),pre,bs,be,suf)); i=j+len(suf); code_start=i; continue
        i+=1
    out.append(('code',code_start,n))
    return out
CODE_HEX1 = re.compile(r'QColor\s*[({]\s*0x([0-9A-Fa-f]{6,8})\s*[)}]')
CODE_HEX3 = re.compile(r'QColor\s*[({]\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\s*(?:,\s*(0x[0-9A-Fa-f]{2}|\d+)\s*)?[)}]')
NAMED1 = re.compile(r'QColor\s+(k?\w+)\s*[({]\s*0x([0-9A-Fa-f]{6,8})\s*[)}]')
NAMED3 = re.compile(r'QColor\s+(k?\w+)\s*[({]\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\s*,\s*0x([0-9A-Fa-f]{2})\s*(?:,\s*(0x[0-9A-Fa-f]{2}|\d+)\s*)?[)}]')
def migrate(path):
    CURRENT[0]=path
    t=open(path,encoding='utf-8').read()
    segs=lex(t); res=[]; changed=False
    lineof=lambda pos: t.count('\n',0,pos)+1
    k=0
    while k<len(segs):
        sg=segs[k]
        if sg[0]=='comment': res.append(t[sg[1]:sg[2]]); k+=1; continue
        if sg[0]=='code':
            code=t[sg[1]:sg[2]]
            # QColor("#xxxxxx") whole: handled when next seg is a string
            def r1(m):
                nonlocal changed
                L=lookup(norm(m.group(1)))
                if not L: missing.append((path,lineof(sg[1]),m.group(0))); return m.group(0)
                changed=True
                if L[2]: log.append((path,lineof(sg[1]+m.start()),'#'+norm(m.group(1)).upper(),'#'+L[2]))
                return L[0]
            def r3(m):
                nonlocal changed
                L=lookup(m.group(1)+m.group(2)+m.group(3))
                if not L: missing.append((path,lineof(sg[1]),m.group(0))); return m.group(0)
                changed=True
                if L[2]: log.append((path,lineof(sg[1]+m.start()),'#'+(m.group(1)+m.group(2)+m.group(3)).upper(),'#'+L[2]))
                if m.group(4): return 'kCssColor(%s, %s)'%(L[1],m.group(4))
                return L[0]
            def n1(m):
                nonlocal changed
                L=lookup(norm(m.group(2)))
                if not L: missing.append((path,lineof(sg[1]),m.group(0))); return m.group(0)
                changed=True
                if L[2]: log.append((path,lineof(sg[1]+m.start()),'#'+norm(m.group(2)).upper(),'#'+L[2]))
                return 'QColor %s = %s'%(m.group(1),L[0])
            def n3(m):
                nonlocal changed
                h=m.group(2)+m.group(3)+m.group(4)
                L=lookup(h)
                if not L: missing.append((path,lineof(sg[1]),m.group(0))); return m.group(0)
                changed=True
                if L[2]: log.append((path,lineof(sg[1]+m.start()),'#'+h.upper(),'#'+L[2]))
                if m.group(5): return 'QColor %s = kCssColor(%s, %s)'%(m.group(1),L[1],m.group(5))
                return 'QColor %s = %s'%(m.group(1),L[0])
            code=NAMED1.sub(n1,code); code=NAMED3.sub(n3,code)
            code=CODE_HEX1.sub(r1,code); code=CODE_HEX3.sub(r3,code)
            # whole QColor("#...") call
            nxt = segs[k+1] if k+1<len(segs) else None
            if nxt and nxt[0]=='string' and not nxt[3] and not nxt[6]:
                body=t[nxt[4]:nxt[5]]
                mm=re.search(r'QColor\s*([({])\s*$', code)
                after=t[nxt[2]:nxt[2]+3]
                hm=HEXRE.fullmatch(body)
                if mm and hm and re.match(r'\s*[)}]',after):
                    L=lookup(norm(hm.group(1)))
                    if L:
                        changed=True
                        if L[2]: log.append((path,lineof(nxt[1]),'#'+norm(hm.group(1)).upper(),'#'+L[2]))
                        code=code[:mm.start()]+L[0]
                        res.append(code)
                        # skip the string and the closing bracket
                        a=re.match(r'\s*[)}]',after).end()
                        # the next code seg starts at nxt[2]; drop `a` chars from it
                        segs[k+2]=('code',segs[k+2][1]+a,segs[k+2][2])
                        k+=2; continue
            res.append(code); k+=1; continue
        # string
        _,s,e,pre,bs,be,suf=sg
        body=t[bs:be]
        raw=pre.endswith('R')
        pieces=[]; last=0
        ms=[]
        for m in HEXRE.finditer(body): ms.append((m.start(),m.end(),'hex',m.group(1)))
        for m in RGBARE.finditer(body) if RGBA_MAP else []: ms.append((m.start(),m.end(),'rgba',m.group(0)))
        ms.sort()
        if not ms: res.append(t[s:e]); k+=1; continue
        parts=[]
        for a,b,kind,v in ms:
            if kind=='hex':
                L=lookup(norm(v))
                if not L: missing.append((path,lineof(s),v)); continue
                if L[2]: log.append((path,lineof(s),'#'+norm(v).upper(),'#'+L[2]))
                mac=L[1]
            else:
                mac='KCSS_'+RGBA_MAP[v]
            parts.append(('lit',body[last:a])); parts.append(('mac',mac)); last=b
        parts.append(('lit',body[last:]))
        if not any(p[0]=='mac' for p in parts): res.append(t[s:e]); k+=1; continue
        changed=True
        if raw:
            k0=t.find('(',s); delim=t[t.find('"',s)+1:k0]
            def lit(x): return pre+'"'+delim+'('+x+')'+delim+'"'
            prefix_only=pre[:-1]
        else:
            def lit(x): return pre+'"'+x+'"'
            prefix_only=pre
        outp=[]
        for idx,p in enumerate(parts):
            if p[0]=='mac': outp.append(p[1]); continue
            first = idx==0; lastp = idx==len(parts)-1
            if p[1]=='' :
                if first and prefix_only: outp.append(prefix_only+'""')
                elif lastp and suf: outp.append('""')
                continue
            if raw: outp.append((pre if first else 'R')+'"'+delim+'('+p[1]+')'+delim+'"')
            else: outp.append((pre if first else '')+'"'+p[1]+'"')
        s_out=' '.join(outp)+suf
        res.append(s_out); k+=1
    if changed:
        new=''.join(res)
        if '"ui/theme/roles.h"' not in new:
            lines=new.split('\n')
            idx=None
            for i,l in enumerate(lines):
                if l.startswith('#include "'): idx=i
            if idx is not None: lines.insert(idx+1,'#include "ui/theme/roles.h"')
            else:
                for i,l in enumerate(lines):
                    if l.startswith('#include <'): idx=i; break
                if idx is not None: lines[idx:idx]=['#include "ui/theme/roles.h"','']
                else:
                    i=lines.index('#pragma once'); lines[i+1:i+1]=['','#include "ui/theme/roles.h"']
            new='\n'.join(lines)
        open(path,'w',encoding='utf-8').write(new)
    return changed
EXEMPT=('app/ui/theme/','app/kits/tv_presentation/')
if __name__=='__main__':
    root=sys.argv[1]; dirs=sys.argv[2:]
    os.chdir(root)
    n=0
    for d in dirs:
        for r,_,fs in os.walk(d):
            for f in sorted(fs):
                p=os.path.join(r,f)
                if not f.endswith(('.cpp','.h')) or p.startswith(EXEMPT): continue
                if migrate(p): n+=1
    print('changed files',n)
    for l in log: print('SNAP %s:%d %s -> %s'%l)
    for m in missing: print('MISSING',m)
